// The simulated game-services client: sign-in and report results, the recorded reports, and the
// service's own data file.
#include "platform/standin/StandInGameServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "NotificationHarness.h"
#include "platform/standin/UtcPeriods.h"
#include "support/TestSupport.h"

namespace ll::test {
namespace {

// The result of one call, once delivered.
struct Result {
  // Empty until the callback runs, so a result of false can be told from none at all.
  std::optional<bool> value;
  // The callback writes through a pointer to this Result, which must therefore stay in place until
  // the call is delivered or dropped.
  GameServices::Done done() {
    return [this](bool ok) { value = ok; };
  }
};

class StandInGameServicesTest : public ::testing::Test {
 protected:
  StandInGameServicesTest() : services(StandInGameServices::Options{}) { services.connect(h.queue); }

  // Signs in and delivers the result.
  void signIn() {
    // Has to come before authenticate(): a client that was not activated fails to sign in, even
    // where sign-in is allowed.
    services.activate();
    services.authenticate(h.owner(1), nullptr);
    h.deliver();
  }

  // Declared before the client, so destroyed after it, because the client posts its results to
  // h.queue.
  NotificationHarness h;
  StandInGameServices services;
};

TEST_F(StandInGameServicesTest, SignInResolvesOnTheDeliveryAfterTheCall) {
  struct Case {
    bool activate, allowed, expected;
  };
  // The last case allows sign-in but skips activate(), and must fail all the same.
  for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    SCOPED_TRACE(std::to_string(c.activate) + std::to_string(c.allowed));
    StandInGameServices fresh({});
    fresh.connect(h.queue);
    fresh.setSignInResult(c.allowed);
    if (c.activate) fresh.activate();
    Result result;
    fresh.authenticate(h.owner(1), result.done());
    EXPECT_FALSE(result.value.has_value()) << "never inside the call";
    h.deliver();
    EXPECT_EQ(result.value, c.expected);
    EXPECT_EQ(fresh.signedIn(), c.expected);
    // A failed attempt counts like a successful one.
    EXPECT_EQ(fresh.signins(), 1);
  }
}

TEST_F(StandInGameServicesTest, EverySignInAttemptIsCountedAndTheLastOneDecides) {
  services.activate();
  services.authenticate(h.owner(1), nullptr);
  // The first attempt succeeded. The refused second one must end signed out, not leave the earlier
  // success standing.
  services.setSignInResult(false);
  services.authenticate(h.owner(1), nullptr);
  EXPECT_EQ(services.signins(), 2);
  EXPECT_FALSE(services.signedIn());
}

TEST_F(StandInGameServicesTest, ReportsAreRecordedInCallOrderAndTakenOnce) {
  signIn();
  services.reportProgress(h.owner(1), "achievement-a", 100.0, nullptr);
  services.reportScore(h.owner(2), 42, "board", nullptr);
  // The same achievement again: repeats are kept as reports of their own, so the list mirrors the
  // calls one for one.
  services.reportProgress(h.owner(1), "achievement-a", 100.0, nullptr);
  // No delivery has run since the reports were made: recording happens in the call, and only the
  // results wait for the queue.
  const auto reports = services.takeReports();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].kind, "achievement");
  EXPECT_EQ(reports[0].id, "achievement-a");
  EXPECT_EQ(reports[0].value, 100.0);
  EXPECT_EQ(reports[1].kind, "score");
  EXPECT_EQ(reports[1].id, "board");
  // Scores and progress share one floating-point field, so the score 42 comes back as 42.0.
  EXPECT_EQ(reports[1].value, 42.0);
  EXPECT_EQ(reports[2].id, "achievement-a");
  EXPECT_TRUE(services.takeReports().empty());
}

// Nobody takes the reports in a long unattended run: the oldest half goes, the rest keep their order,
// and the slots taken or cleared are written again afterwards.
TEST_F(StandInGameServicesTest, ManyUntakenReportsKeepTheNewestInCallOrder) {
  // The values run from 0 to 100000. Dropping the oldest 50000, values 0 to 49999, leaves 50001
  // reports, from 50000 to 100000. Using i as the progress makes each report show its place in the
  // call order.
  constexpr int kReports = 100001;
  for (int i = 0; i < kReports; ++i) services.reportProgress(h.owner(1), "achievement-a", i, nullptr);
  auto reports = services.takeReports();
  ASSERT_EQ(reports.size(), 50001u);
  EXPECT_EQ(reports.front().value, 50000.0);
  EXPECT_EQ(reports.back().value, 100000.0);
  // Count, first and last value could be right with the middle out of place, for instance if
  // storage that wrapped round were read from the wrong slot.
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end(),
                             [](const auto& a, const auto& b) { return a.value < b.value; }));

  // Reported after the list was trimmed and taken, then cleared, so the score that follows must be
  // the only one handed over.
  services.reportProgress(h.owner(1), "achievement-b", 100.0, nullptr);
  services.clearReports();
  EXPECT_TRUE(services.takeReports().empty()) << "cleared reports are not handed over later";
  services.reportScore(h.owner(2), 42, "board", nullptr);
  reports = services.takeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kind, "score");
  EXPECT_EQ(reports[0].id, "board");
}

TEST_F(StandInGameServicesTest, ReportsSucceedOnlySignedInWithReportsAllowedAndAPlainId) {
  struct Case {
    const char* name;
    bool signedIn, allowed;
    std::string id;
    bool expected;
  };
  // The data file holds one entry a line, so the id with a line break could put "score 9 b" on a
  // line of its own, to be read back as a best score.
  const Case cases[] = {
      {"allowed", true, true, "achievement-a", true},
      {"switched to fail", true, false, "achievement-a", false},
      {"signed out", false, true, "achievement-a", false},
      {"empty id", true, true, "", false},
      {"line break in the id", true, true, "a\nscore 9 b", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StandInGameServices fresh({});
    fresh.connect(h.queue);
    // Activated in each case, so that the sign-in setting alone decides whether the client is
    // signed in.
    fresh.activate();
    fresh.setSignInResult(c.signedIn);
    fresh.authenticate(h.owner(1), nullptr);
    fresh.setReportResult(c.allowed);
    Result progress, score;
    fresh.reportProgress(h.owner(1), c.id, 100.0, progress.done());
    fresh.reportScore(h.owner(1), 7, c.id, score.done());
    EXPECT_FALSE(progress.value.has_value());
    h.deliver();
    EXPECT_EQ(progress.value, c.expected);
    EXPECT_EQ(score.value, c.expected);
    // One unlock and one best score after success, none after failure, while the list of reports
    // holds two either way.
    EXPECT_EQ(fresh.unlocked().size(), c.expected ? 1u : 0u) << "a failed report changes nothing";
    EXPECT_EQ(fresh.bestScores().size(), c.expected ? 1u : 0u);
    EXPECT_EQ(fresh.takeReports().size(), 2u) << "every report is recorded, whatever its result";
  }
}

TEST_F(StandInGameServicesTest, ResultsForAGoneOwnerAreDropped) {
  signIn();
  Result result;
  services.reportProgress(h.owner(3), "achievement-a", 100.0, result.done());
  // h.owner(3) has to name the same owner as in the report above for this to end the right one.
  // The queue then drops the result, and deliver() counts nothing.
  h.end(h.owner(3));
  EXPECT_EQ(h.deliver(), 0u);
  EXPECT_FALSE(result.value.has_value());
}

TEST_F(StandInGameServicesTest, CountsLeaderboardScreens) {
  // Nobody has signed in here: the screens are counted all the same.
  services.showLeaderboard();
  services.showLeaderboard();
  EXPECT_EQ(services.leaderboardShown(), 2);
}

// ---- the service's own data

std::string readText(const std::string& path) {
  // Binary mode keeps the bytes as they are, which the comparisons with damaged files need. A file
  // that cannot be opened reads as an empty string, so a caller may poll for one not yet written.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class StandInGameServicesFile : public ::testing::Test {
 protected:
  std::string dir = tempDir("services");
  // Built from dir, so it has to be declared after it.
  std::string path = dir + "/prefs.services";
  NotificationHarness h;
  std::vector<std::string> log;
  // open() copies this into the options, so a test must set it before opening a client.
  AtomicFile::Hook hook;

  std::unique_ptr<StandInGameServices> open() {
    StandInGameServices::Options options;
    options.dataPath = path;
    // Tests read an empty log as a file loaded without complaint. The callback points into the
    // fixture, which outlives the clients.
    options.log = [this](const std::string& line) { log.push_back(line); };
    options.hook = hook;
    auto services = std::make_unique<StandInGameServices>(options);
    services->connect(h.queue);
    services->activate();
    // No delivery follows. Sign-in takes effect within the call and only its callback waits for
    // the queue, so reports made straight after open() are accepted and saved.
    services->authenticate(h.owner(1), nullptr);
    return services;
  }

  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives entries in no fixed order, so they are sorted before being compared
    // with a list.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(StandInGameServicesFile, UnlocksAndBestScoresOutliveTheClient) {
  {
    auto services = open();
    services->reportProgress(h.owner(1), "achievement-a", 100.0, nullptr);
    // Progress short of 100 unlocks nothing, so this id must not appear below.
    services->reportProgress(h.owner(1), "achievement-b", 99.5, nullptr);
    // An id may contain spaces, so a line of the data file cannot simply be split at each one. It
    // also sorts before "achievement-a", because a space comes before a hyphen.
    services->reportProgress(h.owner(1), "achievement c", 100.0, nullptr);
    services->reportScore(h.owner(1), 30, "board", nullptr);
    // Lower than the 30 before it, so the best stays.
    services->reportScore(h.owner(1), 12, "board", nullptr);
    // A first score below zero is still a best score: the comparison must not start from 0.
    services->reportScore(h.owner(1), -5, "other board", nullptr);
    // From here on reports fail, so neither the unlock nor the higher score of 99 may reach the
    // file.
    services->setReportResult(false);
    services->reportProgress(h.owner(1), "achievement-d", 100.0, nullptr);
    services->reportScore(h.owner(1), 99, "board", nullptr);
  }
  auto again = open();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(again->unlocked(), (std::vector<std::string>{"achievement c", "achievement-a"}));
  EXPECT_EQ(again->bestScores(),
            (std::vector<std::pair<std::string, int64_t>>{{"board", 30}, {"other board", -5}}));
  // The writer may have saved more than once, and each save after the first keeps the one before it.
  std::vector<std::string> names = files();
  // Erased if present, since its existence depends on how often the writer saved. The other two
  // names must match exactly.
  std::erase(names, "prefs.services.last-good");
  EXPECT_EQ(names, (std::vector<std::string>{"prefs.services", "prefs.services.lock"}));
}

// The screens' view of the stand-in: its best alone on each board, and a name that outlives the client.
TEST_F(StandInGameServicesFile, TheBoardsShowThisDevicesBestUnderTheChosenName) {
  {
    auto services = open();
    const uint64_t before = services->revision();
    EXPECT_FALSE(services->board("board", LeaderboardWindow::kAll).me.has_value());
    EXPECT_FALSE(services->setName("   "));
    // 29 characters long. A refused name changes nothing, as the empty name() below shows.
    EXPECT_FALSE(services->setName("a name far longer than twenty"));
    EXPECT_EQ(services->name(), "");
    // Outer spaces are trimmed, while inner spaces and the characters < > & ' are kept as typed.
    // The name is stored unescaped, so escaping is left to whoever displays it.
    EXPECT_TRUE(services->setName("  <Ann> & 'Bob'  "));
    services->reportScore(h.owner(1), 30, "board", nullptr);
    services->reportScore(h.owner(1), 12, "board", nullptr);
    // The revision only has to grow. Nothing here ties it to one step per change.
    EXPECT_GT(services->revision(), before);
    // All three windows agree because both scores were made just now; in each, the lower 12 leaves
    // 30 in place.
    for (LeaderboardWindow window :
         {LeaderboardWindow::kDay, LeaderboardWindow::kWeek, LeaderboardWindow::kAll}) {
      SCOPED_TRACE(leaderboardWindowName(window));
      const Leaderboard board = services->board("board", window);
      ASSERT_EQ(board.top.size(), 1u);
      EXPECT_EQ(board.top[0].rank, 1);
      EXPECT_EQ(board.top[0].score, 30);
      EXPECT_EQ(board.top[0].name, "<Ann> & 'Bob'");
      EXPECT_TRUE(board.top[0].me);
      EXPECT_EQ(board.me->score, 30);
    }
    EXPECT_FALSE(services->online());
    EXPECT_FALSE(services->offline());
  }
  auto again = open();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(again->name(), "<Ann> & 'Bob'");
  EXPECT_EQ(again->board("board", LeaderboardWindow::kAll).me->score, 30);
  // Only the all-time best comes back from the file. The bests of the day belong to one run of the
  // client.
  EXPECT_FALSE(again->board("board", LeaderboardWindow::kDay).me.has_value())
      << "the day's best was the last run's";
}

TEST(UtcPeriodsTest, DaysAndIsoWeeksTurnAtMidnightUtcAndOnMondays) {
  using namespace std::chrono;
  // sys_days counts in UTC, so the machine's time zone has no part in these times.
  const auto at = [](int y, unsigned m, unsigned d, int hour) {
    return system_clock::time_point(sys_days(year(y) / month(m) / day(d))) + hours(hour);
  };
  // One hour apart across New Year: the day is a running count that goes on by 1 and does not
  // restart with the year.
  EXPECT_EQ(UtcPeriods::at(at(2026, 12, 31, 23)).day + 1, UtcPeriods::at(at(2027, 1, 1, 0)).day);
  // 2026-12-28 is a Monday: the Sunday before is another week, the Thursday after the same one.
  EXPECT_EQ(UtcPeriods::at(at(2026, 12, 27, 23)).week + 1, UtcPeriods::at(at(2026, 12, 28, 0)).week);
  EXPECT_EQ(UtcPeriods::at(at(2026, 12, 28, 0)).week, UtcPeriods::at(at(2026, 12, 31, 23)).week);
  // 1 January 1970 was a Thursday and lies in week 0. Weeks must therefore turn on Monday the 5th,
  // and not every seven days counted from the 1st.
  EXPECT_EQ(UtcPeriods::at(at(1970, 1, 1, 12)).week, 0);
}

// A power loss keeps only what was synced: the file's bytes before it takes the name, the name after.
TEST_F(StandInGameServicesFile, ASaveIsSyncedBeforeItsRenameAndItsFolderAfter) {
  // Declared before the client, so that the hook can still write to it if the client's destruction
  // runs another step.
  std::vector<AtomicFile::Step> steps;
  hook = [&steps](AtomicFile::Step step, const std::string&) {
    steps.push_back(step);
    // Zero lets the step go ahead: the steps after it are expected to follow.
    return 0;
  };
  auto services = open();
  services->reportScore(h.owner(1), 30, "board", nullptr);
  services->flush();
  using Step = AtomicFile::Step;
  // Three steps in all, so one report and one flush make a single save, and signing in alone makes
  // none.
  EXPECT_EQ(steps, (std::vector<Step>{Step::kSyncFile, Step::kRename, Step::kSyncFolder}));
}

// A kill after the report and before the next one (or the exit) used to lose it.
TEST_F(StandInGameServicesFile, AReportInsideTheSaveThrottleIsSavedWhenItEnds) {
  auto services = open();
  services->reportScore(h.owner(1), 30, "board", nullptr);
  services->flush();  // the throttle's second starts
  services->reportScore(h.owner(1), 40, "board", nullptr);
  // No flush and no exit: only the writer can put it there. The bound is generous on purpose.
  for (int polls = 0; polls < 10000 && readText(path).find("score 40") == std::string::npos; ++polls) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_NE(readText(path).find("score 40 board"), std::string::npos) << readText(path);
}

TEST_F(StandInGameServicesFile, ADamagedFileIsKeptAsideAndAFreshOneSaved) {
  {
    auto services = open();
    services->reportProgress(h.owner(1), "achievement-a", 100.0, nullptr);
    services->reportScore(h.owner(1), 1234567, "board", nullptr);
  }
  const std::string whole = readText(path);
  // The first line with its line break, so that the entries built on it below get past the header
  // check and fail on their own contents.
  const std::string header = whole.substr(0, whole.find('\n') + 1);
  // Some entries break the line format: letters in a number, a number past the 64-bit range, a
  // score without a board, an unknown word, a repeated achievement. The last two still consist of
  // well-formed lines, so only a check over the whole contents can notice a lost line or one
  // changed letter. The explicit length of 4 keeps the zero bytes, at which a plain C string would
  // end.
  const std::string damaged[] = {
      "",
      "not a services file\n",
      whole.substr(0, whole.size() - 1),         // cut short
      whole.substr(0, whole.rfind(' ')) + "\n",  // cut short at a line's end
      header + "score 12x board\n",
      header + "score 99999999999999999999 board\n",
      header + "score 12\n",
      header + "trophy achievement-a\n",
      header + "achievement achievement-a\nachievement achievement-a\n",
      std::string("\0\0\0\n", 4),
      whole.substr(0, whole.find("score")),  // whole lines lost
      whole.substr(0, whole.find("board")) + "boars" + whole.substr(whole.find("board") + 5),
  };
  for (const std::string& text : damaged) {
    SCOPED_TRACE(testing::PrintToString(text));
    log.clear();
    // No earlier generation to fall back to (whether the writer left one depends on how often it saved).
    std::filesystem::remove(path + ".last-good");
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before open() reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    auto services = open();
    ASSERT_EQ(log.size(), 1u);
    const std::string mark = "kept aside as ";
    const size_t at = log[0].find(mark);
    ASSERT_NE(at, std::string::npos) << log[0];
    // Cuts the path out of the message: from just after the mark, which is 14 characters long, up
    // to the next semicolon.
    const std::string kept = log[0].substr(at + mark.size(), log[0].find(';', at) - at - mark.size());
    EXPECT_EQ(readText(kept), text);
    EXPECT_TRUE(services->unlocked().empty());
    EXPECT_TRUE(services->bestScores().empty());
    // Far below the 1234567 of the damaged file, so the old best would win the comparison if any
    // of it had been taken over.
    services->reportScore(h.owner(1), 5, "board", nullptr);
    // The client saves and lets go of the file here. If it were still open, the next one would
    // find the file in use.
    services.reset();
    // The reopened client must load the new file without adding a line to the log. It is a
    // temporary, gone before the next pass overwrites the file.
    EXPECT_EQ(open()->bestScores(), (std::vector<std::pair<std::string, int64_t>>{{"board", 5}}));
    EXPECT_EQ(log.size(), 1u);
    std::filesystem::remove(kept);
  }
}

// Achievements and best scores come back from the generation before a damaged file.
TEST_F(StandInGameServicesFile, ADamagedFileFallsBackToItsLastGoodCopy) {
  {
    auto services = open();
    services->reportScore(h.owner(1), 30, "board", nullptr);
    // Forces a first generation holding 30. The save of 40 as the block ends then moves that one
    // to the .last-good copy.
    services->flush();
    services->reportScore(h.owner(1), 40, "board", nullptr);
  }
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "damaged";
  auto services = open();
  // The fallback costs the latest save: 30 returns, not 40.
  EXPECT_EQ(services->bestScores(), (std::vector<std::pair<std::string, int64_t>>{{"board", 30}}));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("loaded the last good copy " + path + ".last-good"), std::string::npos) << log[0];
}

// Under the save's one lock, taken by the caller, the client neither locks nor saves on its own say.
TEST_F(StandInGameServicesFile, UnderTheCallersLockOnlyAHeldLockSaves) {
  // The order matters. The held lock writes 10 first, and the second client must then leave that
  // file as it is.
  for (const auto lock : {AtomicFile::Lock::kHeld, AtomicFile::Lock::kTaken}) {
    StandInGameServices::Options options;
    options.dataPath = path;
    options.saveLock = lock;
    StandInGameServices services(options);
    services.connect(h.queue);
    services.activate();
    services.authenticate(h.owner(1), nullptr);
    h.deliver();
    // 99 would beat the stored 10, so any save by the second client, in flush() or on destruction,
    // would show in the file.
    services.reportScore(h.owner(1), lock == AtomicFile::Lock::kHeld ? 10 : 99, "board", nullptr);
    services.flush();
  }
  EXPECT_EQ(files(), std::vector<std::string>{"prefs.services"}) << "no lock of its own";
  EXPECT_NE(readText(path).find("score 10 board"), std::string::npos) << readText(path);
}

TEST_F(StandInGameServicesFile, AFileOfTheFirstVersionIsReadAndSavedInTheNewOne) {
  // A file with this header is accepted with nothing but its entries, so the check that finds lost
  // lines must not be asked of it.
  std::ofstream(path, std::ios::binary)
      << "lumberlanes-services 1\nachievement achievement-a\nscore 5 board\n";
  {
    auto services = open();
    EXPECT_EQ(services->unlocked(), std::vector<std::string>{"achievement-a"});
    // The new best gives the client something to save. The achievement read from the old format
    // has to be carried over with it.
    services->reportScore(h.owner(1), 6, "board", nullptr);
  }
  // Found at position 0, so the file begins with the new header and the old one is gone.
  EXPECT_EQ(readText(path).find("lumberlanes-services 2\n"), 0u);
  auto again = open();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(again->unlocked(), std::vector<std::string>{"achievement-a"});
  EXPECT_EQ(again->bestScores(), (std::vector<std::pair<std::string, int64_t>>{{"board", 6}}));
}

TEST_F(StandInGameServicesFile, ASecondClientOnOneFileNeverSavesOverTheFirst) {
  auto first = open();
  first->reportScore(h.owner(1), 30, "board", nullptr);
  // Puts 30 into the file before the second client opens it and reads it.
  first->flush();
  {
    auto second = open();
    // The second client may read the file but not write it. Its unlock and its higher score of 90
    // must be gone when it closes.
    EXPECT_TRUE(second->inUse());
    EXPECT_EQ(second->bestScores(), (std::vector<std::pair<std::string, int64_t>>{{"board", 30}}));
    second->reportProgress(h.owner(1), "achievement-a", 100.0, nullptr);
    second->reportScore(h.owner(1), 90, "board", nullptr);
  }
  // Releases the file first; otherwise the third client would find it in use as well.
  first.reset();
  auto again = open();
  EXPECT_FALSE(again->inUse());
  EXPECT_TRUE(again->unlocked().empty());
  EXPECT_EQ(again->bestScores(), (std::vector<std::pair<std::string, int64_t>>{{"board", 30}}));
}

// ---- the worker thread

StandInGameServices::Options threadedOptions(double latency) {
  StandInGameServices::Options options;
  options.threaded = true;
  options.latency = latency;
  return options;
}

TEST(StandInGameServicesThreaded, ResultsComeFromTheWorkerAndAClientGoneEarlyDropsThem) {
  NotificationHarness h;
  // Declared outside the block, because the first result is delivered only after its client has
  // been destroyed.
  Result delivered, abandoned;
  {
    StandInGameServices services(threadedOptions(0.01));
    services.connect(h.queue);
    services.activate();
    services.authenticate(h.owner(1), delivered.done());
    // Makes sure the first result is queued before its client goes. One already posted survives
    // the client; one still waiting in the worker is dropped, hence a count of 1.
    ASSERT_TRUE(h.waitForPending());
    StandInGameServices slow(threadedOptions(60));
    slow.connect(h.queue);
    slow.activate();
    slow.authenticate(h.owner(1), abandoned.done());
  }  // joins both workers without waiting out the latency
  EXPECT_EQ(h.deliver(), 1u);
  EXPECT_EQ(delivered.value, true);
  EXPECT_FALSE(abandoned.value.has_value());
}

// The worker hands results over in the order they were asked for, each with its own outcome, however
// many wait at once (more than its storage first held).
TEST(StandInGameServicesThreaded, ManyResultsArriveInOrderWithTheirOwnOutcomes) {
  NotificationHarness h;
  StandInGameServices services(threadedOptions(0.01));
  services.connect(h.queue);
  services.activate();
  std::string heard;
  // Makes a callback that adds its own letter on success and a hyphen on failure, so a single
  // string shows both order and outcome.
  auto note = [&heard](char mark) { return [&heard, mark](bool ok) { heard += ok ? mark : '-'; }; };
  services.authenticate(h.owner(1), note('a'));
  std::string expected = "a";
  for (int i = 0; i < 12; ++i) {
    // Refuses i = 1, 4, 7 and 10, so the expected string is "ab-de-gh-jk-m".
    const bool refused = i % 3 == 1;
    // The setting changes while earlier results may still be waiting, so each outcome has to be
    // fixed when the report is made and not when the worker posts it.
    services.setReportResult(!refused);
    const char mark = static_cast<char>('b' + i);
    services.reportScore(h.owner(1), i, "board", note(mark));
    expected += refused ? '-' : mark;
  }
  // Waits for all 13 results, the sign-in and twelve scores, since deliver() runs only what is
  // already queued.
  ASSERT_TRUE(h.waitForPending(expected.size()));
  EXPECT_EQ(h.deliver(), expected.size());
  EXPECT_EQ(heard, expected);
}

}  // namespace
}  // namespace ll::test
