// Only a score that its own replay reproduces enters a board; a submission is one submission however
// often it is sent, and one left pending by a stopped server is checked after the restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/Bot.h"
#include "engine/replay/ReplayFile.h"
#include "engine/save/AtomicFile.h"
#include "server/GameReplayCheck.h"
#include "server/ServiceFixture.h"
#include "support/TestSupport.h"

namespace ll::test {
namespace {

// Submits scores to a running services server and checks which of them reach the board, first with
// scripted replays whose text says how the game went, then with games the bot really played. A
// test that uses the server sets its checker and options, calls start(), submits, and waits in
// settled() for the verdict before it reads the board, the reason or the stored replay. The real
// replays are recorded once for their suite and share one checker, and several tests call that
// checker directly, with no server between.
class ScoreCheckTest : public ServiceFixture {};

// Pads n to twelve digits, so uuid(7) ends in 000000000007. The text is 36 characters long and
// fits the 40-byte buffer with its terminator. The same n gives the same id, which lets a test
// send a submission again or ask for it later.
std::string uuid(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
  return text;
}

TEST_F(ScoreCheckTest, OnlyAReproducedScoreIsVerifiedAndShown) {
  CheckPool::Options checks;
  // The "forever" replay returns only when its deadline has passed, so a short budget keeps that
  // case well within the 20 seconds settled() is ready to wait.
  checks.budget = std::chrono::milliseconds(200);
  start(checks);
  struct Case {
    const char* what;
    int64_t claimed;
    std::string replay, status, reason;
  } cases[] = {
      {"a replay that reproduces its score", 120, "plays 120", "verified", ""},
      {"a score raised above its replay's", 121, "plays 120", "rejected", "the replay's result differs"},
      {"a damaged replay", 50, "pl\xffys", "rejected", "damaged replay"},
      {"a replay that never ends", 60, "forever", "rejected", "the check ran out of time"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // n goes up here, before uuid(n) is used below: the first case is "Case 1" with uuid(1). A
    // player and an id of its own keep one case from counting as a repeat of another.
    const Player p = newPlayer("Case " + std::to_string(++n));
    Answer a = submit(p, c.claimed, c.replay, uuid(n));
    // Even a false score gets 202 and "pending" at first, because the answer does not wait for the
    // check; the verdict has to be asked for afterwards.
    EXPECT_EQ(a.status, 202) << a.body;
    EXPECT_EQ(a.json["status"], "pending");
    EXPECT_EQ(settled(uuid(n)), c.status);
    Answer after = call("GET", "/v1/scores/" + uuid(n));
    // A missing reason reads as "", which is what the verified case expects.
    EXPECT_EQ(after.json.value("reason", ""), c.reason);
    Answer replay = call("GET", "/v1/scores/" + uuid(n) + "/replay");
    // A replay can be fetched only once its score is verified; for the rejected cases the answer
    // is 404, as if there were none.
    EXPECT_EQ(replay.status, c.status == "verified" ? 200 : 404);
    if (c.status == "verified") {
      EXPECT_EQ(replay.body, c.replay);
    }
  }
  // Four players submitted, but only the first case was verified, so the board holds the single
  // score of 120 and not the claimed 121.
  const auto entries = board("?window=all")["entries"];
  ASSERT_EQ(entries.size(), 1u) << entries;
  EXPECT_EQ(entries[0]["score"], 120);
  EXPECT_EQ(call("GET", "/v1/health").status, 200);
}

// Submits one id four times: 202 when it is new, 200 when the same player repeats it unchanged
// after the verdict, and 409 when either the score and replay or the player differs.
TEST_F(ScoreCheckTest, TheSameSubmissionTwiceIsOneSubmission) {
  start();
  const Player p = newPlayer("Twice");
  EXPECT_EQ(submit(p, 40, "plays 40", uuid(1)).status, 202);
  EXPECT_EQ(settled(uuid(1)), "verified");
  Answer again = submit(p, 40, "plays 40", uuid(1));
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.json["status"], "verified");
  EXPECT_EQ(submit(p, 41, "plays 41", uuid(1)).status, 409);
  const Player other = newPlayer();
  EXPECT_EQ(submit(other, 40, "plays 40", uuid(1)).status, 409);
  // Four submissions, one check: neither the repeat nor the two conflicts reached the checker.
  EXPECT_EQ(replays_.checks(), 1);
}

TEST_F(ScoreCheckTest, DuplicatesSentAtOnceAreCheckedOnce) {
  start();
  const Player p = newPlayer("Racer");
  std::vector<std::thread> senders;
  // Sized before the threads start, so each sender writes an element of its own and the vector
  // never moves; the threads capture i by value because the loop goes on changing it.
  std::vector<int> statuses(8);
  for (size_t i = 0; i < statuses.size(); ++i)
    senders.emplace_back([&, i] { statuses[i] = submit(p, 70, "plays 70", uuid(7)).status; });
  for (auto& t : senders) t.join();
  // Which sender arrives first is not fixed, and the check may finish while others are still
  // sending, so both the "pending" and the "already known" status are right here.
  for (const int s : statuses) EXPECT_TRUE(s == 200 || s == 202) << s;
  EXPECT_EQ(settled(uuid(7)), "verified");
  EXPECT_EQ(board("?window=all")["entries"].size(), 1u);
  EXPECT_EQ(replays_.checks(), 1);
}

TEST_F(ScoreCheckTest, PendingSubmissionsSurviveARestartAndAreCheckedAfterIt) {
  CheckPool::Options checks;
  // With one worker, the first "held" replay keeps the other four waiting. The budget of 30
  // seconds is long enough that the hold does not end by timing out before the server is stopped.
  checks.workers = 1;
  checks.budget = std::chrono::seconds(30);
  start(checks);
  const Player p = newPlayer("Patient");
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(submit(p, 10 * i, "held " + std::to_string(10 * i), uuid(i)).status, 202);
  // The one worker holds the first; stopping gives it up, unfinished.
  std::thread stopper([&] { stop(); });
  // stop() runs on its own thread so that this one can go on to open(). The pause lets the stop
  // get under way first; opened too early, the held replays could be verified before the restart.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  replays_.open();
  stopper.join();
  // The new server opens the same database, which is emptied in SetUp() and not here. The checker
  // stays open, so the held replays now answer without waiting.
  start(checks);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(settled(uuid(i)), "verified") << i;
  // The five scores run from 10 to 50 and belong to one player, whose best one leads the board.
  EXPECT_EQ(board("?window=all")["entries"][0]["score"], 50);
}

// Two short games the bot played and recorded, checked by the real checker on the game's own scene: the
// first starts before the sign-in, the second after it.
class RealReplayTest : public ServiceFixture {
 protected:
  // Lets the bot play both games once for the whole suite and keeps the raw bytes of the two files
  // in static members, because no test object exists yet when gtest calls this.
  static void SetUpTestSuite() {
    const std::string folder = tempDir("server-replays");
    BotOptions options;
    options.games = 2;
    options.scene = sourcePath("data/scenes/Game.json");
    options.prefs = folder + "/save/prefs.dat";
    options.seed = 3;
    options.reaction = 0.3;
    options.maxSeconds = 20;
    options.record = folder;
    std::ostringstream out, err;
    // A failed assertion leaves the function here, so the files below are read only after a run
    // that returned 0; what the bot wrote to err becomes the message.
    ASSERT_EQ(runBot(options, out, err), 0) << err.str();
    bytes_ = new std::string(AtomicFile(folder + "/game-1.llr").read().bytes);
    second_ = new std::string(AtomicFile(folder + "/game-2.llr").read().bytes);
    checker_ = new GameReplayCheck(sourcePath("data/scenes/Game.json"));
  }
  static void TearDownTestSuite() {
    delete bytes_;
    delete second_;
    delete checker_;
  }
  // Decodes the bytes anew on each call, so a caller may change its Replay without touching the
  // recording the other tests use.
  static Replay recorded() { return ReplayFile::decode(*bytes_).replay; }
  // The score comes from the recording itself, so the tests hold whatever the bot happened to
  // reach.
  static int64_t score() { return recorded().result.score; }
  // The game, changed and written again whole, so only the change tells it from the real one.
  template <typename Change>
  static std::string altered(Change change) {
    Replay replay = recorded();
    change(replay);
    return ReplayFile::encode(replay);
  }
  static std::string* bytes_;
  static std::string* second_;
  static GameReplayCheck* checker_;
};
std::string* RealReplayTest::bytes_ = nullptr;
std::string* RealReplayTest::second_ = nullptr;
GameReplayCheck* RealReplayTest::checker_ = nullptr;

TEST_F(RealReplayTest, TheRecordedGameIsVerifiedAndAnythingElseRejectedWithItsReason) {
  // The cases below are changes to this recording, so it has to be sound itself before their
  // reasons mean anything.
  ASSERT_EQ(ReplayFile::decode(*bytes_).fault, ReplayFile::Decoded::kNone);
  std::string flipped = *bytes_;
  // Flipping one bit always changes the byte and keeps the length, so this case differs from the
  // truncated one.
  flipped[flipped.size() / 2] ^= 0x20;
  std::string nextVersion = *bytes_;
  // Bytes 0 to 3 stay as they are. The expected reason is "unknown build" and not damage, though
  // the rest of the file is left unchanged here too.
  nextVersion[4] = static_cast<char>(ReplayFile::kVersion + 1);  // the version follows the 4-byte magic
  // One generous deadline for all cases but the last, which gets the moment the table is built and
  // so has already run out when its check begins.
  const auto soon = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  struct Case {
    const char* what;
    std::string replay;
    int64_t claimed;
    std::chrono::steady_clock::time_point deadline;
    std::string reason;  // how the reason begins; "" for verified
  } cases[] = {
      {"the game as recorded", *bytes_, score(), soon, ""},
      {"a score raised above the replay's", *bytes_, score() + 1, soon,
       "the claimed score is not the replay's"},
      {"a flipped byte", flipped, score(), soon, "damaged replay"},
      {"a truncated file", bytes_->substr(0, bytes_->size() - 9), score(), soon, "damaged replay"},
      {"an empty body", "", 0, soon, "damaged replay"},
      {"a result the inputs do not lead to", altered([](Replay& r) { r.result.coins += 1; }), score(), soon,
       "the replay's result differs"},
      {"another file version", nextVersion, score(), soon, "unknown build"},
      {"another build", altered([](Replay& r) { r.buildFingerprint ^= 1; }), score(), soon, "unknown build"},
      {"another scene", altered([](Replay& r) { r.sceneName = "Menu"; }), score(), soon, "unknown build: "},
      {"a character not owned",
       altered([](Replay& r) { r.start.storedValues["ChooseCharacter"] = std::string("Sheep"); }), score(),
       soon, "starting values the game cannot produce: ChooseCharacter is Sheep, which is not owned"},
      {"a weapon not in the shop",
       altered([](Replay& r) { r.start.storedValues["ChooseWeapon"] = std::string("Laser"); }), score(), soon,
       "starting values the game cannot produce: ChooseWeapon is not an item of the shop"},
      {"a wallet below zero", altered([](Replay& r) { r.start.storedValues["Money"] = -5; }), score(), soon,
       "starting values the game cannot produce: Money is below zero"},
      {"a first-run card seen twice", altered([](Replay& r) { r.start.storedValues["HelpSeen"] = 2; }),
       score(), soon, "starting values the game cannot produce: HelpSeen is above its range"},
      {"a music switch the game never writes",
       altered([](Replay& r) { r.start.storedValues["Music"] = std::string("Loud"); }), score(), soon,
       "starting values the game cannot produce: Music holds a word the game never stores there"},
      {"an item half owned", altered([](Replay& r) { r.start.storedValues["Cat"] = std::string("Ope"); }),
       score(), soon,
       "starting values the game cannot produce: Cat holds a word the game never stores there"},
      {"a sign-in flag of 2", altered([](Replay& r) {
         // Replaces the whole list, so the recorded sign-in flag does not stand beside the false
         // one.
         r.start.processValues = {{"Auth", 2}};
       }),
       score(), soon, "starting values the game cannot produce: Auth is above its range"},
      {"a value the game does not keep", altered([](Replay& r) {
         // Appends instead of replacing: the recorded values stay valid and the unknown name is
         // the one thing to object to.
         r.start.processValues.push_back({"God", 1});
       }),
       score(), soon, "starting values the game cannot produce: a value the game does not keep"},
      {"a time scale the game never sets", altered([](Replay& r) { r.start.timeScale = 1e30f; }), score(),
       soon, "starting values the game cannot produce: the time scale is neither 0 nor 1"},
      // Its first frame alone would run physics steps for ever, deaf to the deadline.
      {"a clock that holds years of steps", altered([](Replay& r) { r.start.accumulator = 1e12; }), score(),
       soon, "starting values the game cannot produce: the clock holds more than a physics step"},
      {"a check past its deadline", *bytes_, score(), std::chrono::steady_clock::now(), "took too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReplayVerdict verdict = checker_->check(c.replay, {kBoard, c.claimed}, c.deadline);
    // An empty reason stands for a verified case. Every text starts with "", so for that case this
    // line does the testing; for the others the prefix leaves room for details, as after "unknown
    // build: ".
    EXPECT_EQ(verdict.verified, c.reason.empty());
    EXPECT_TRUE(verdict.reason.starts_with(c.reason)) << verdict.reason;
  }
}

// Checks run side by side on the server's workers: each replay plays on an engine of its own, with the
// sign-in flag it was recorded with (0 before the first sign-in, 1 after), and none leaks into another.
TEST_F(RealReplayTest, ChecksSideBySideEachReproduceTheirOwnGame) {
  // Makes sure the two recordings really differ in the flag; if both held the same value, a flag
  // leaking between checks would go unnoticed.
  ASSERT_EQ(ReplayFile::decode(*bytes_).replay.start.processValues.at(0),
            (std::pair<std::string, int32_t>{"Auth", 0}));
  ASSERT_EQ(ReplayFile::decode(*second_).replay.start.processValues.at(0),
            (std::pair<std::string, int32_t>{"Auth", 1}));
  const int64_t scores[] = {score(), ReplayFile::decode(*second_).replay.result.score};
  const std::string* games[] = {bytes_, second_};
  std::vector<std::string> verdicts(8);
  std::vector<std::thread> workers;
  for (size_t w = 0; w < verdicts.size(); ++w)
    workers.emplace_back([&, w] {
      // Even workers check the first game and odd ones the second, four of each, so games with
      // different flags run at the same time on one shared checker.
      const ReplayVerdict v = checker_->check(*games[w % 2], {kBoard, scores[w % 2]},
                                              std::chrono::steady_clock::now() + std::chrono::seconds(120));
      verdicts[w] = v.verified ? "verified" : v.reason;
    });
  for (std::thread& t : workers) t.join();
  for (size_t w = 0; w < verdicts.size(); ++w) EXPECT_EQ(verdicts[w], "verified") << "check " << w;
}

// The scene is read and built when the checker is made, and each check plays on a copy of that build:
// files that have gone since change nothing.
TEST_F(RealReplayTest, TheSceneIsReadOnceNotForEachCheck) {
  namespace fs = std::filesystem;
  // A private copy of the data, so that deleting it below leaves the source tree alone.
  const fs::path copy = tempDir("checked-scene");
  fs::copy(sourcePath("data"), copy / "data", fs::copy_options::recursive);
  GameReplayCheck checker((copy / "data/scenes/Game.json").string());
  // The files go after the checker is made and before its first check, so a check that still read
  // them would fail. The second round shows that the first left the built scene fit for use.
  fs::remove_all(copy / "data");
  const auto soon = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (int round = 0; round < 2; ++round) {
    const ReplayVerdict verdict = checker.check(*bytes_, {kBoard, score()}, soon);
    EXPECT_TRUE(verdict.verified) << verdict.reason;
  }
}

TEST_F(RealReplayTest, ACheckerWithoutItsSceneIsNotMade) {
  // dir_ was made fresh for this test and has no such folder, so the scene cannot be found.
  EXPECT_THROW(GameReplayCheck(dir_.string() + "/no-scene/Game.json"), std::runtime_error)
      << "a server that cannot check anything does not start";
}

// The counterpart of the "character not owned" case: the same choice of Sheep, but with Sheep
// stored as "Open". impossibleStart() looks at the starting values without a claim or a deadline,
// and "" means it has no objection.
TEST_F(RealReplayTest, ABoughtCharacterMayBeChosen) {
  const std::string replay = altered([](Replay& r) {
    r.start.storedValues["ChooseCharacter"] = std::string("Sheep");
    r.start.storedValues["Sheep"] = std::string("Open");
  });
  // The stored choice is now one the game could have written; whether the game then plays the same is
  // the replay's own business.
  EXPECT_EQ(GameReplayCheck::impossibleStart(ReplayFile::decode(replay).replay), "");
}

TEST_F(RealReplayTest, TheVerdictReachesTheScoreAndTheBoard) {
  // Has to come before start(), which hands the checker to the pool it builds.
  check_ = checker_;
  start();
  const Player p = newPlayer("Bot");
  EXPECT_EQ(submit(p, score(), *bytes_, uuid(1)).status, 202);
  // The same bytes under another id are a submission of their own, judged by their own claim, here
  // 100 points too high.
  EXPECT_EQ(submit(p, score() + 100, *bytes_, uuid(2)).status, 202);
  EXPECT_EQ(settled(uuid(1)), "verified");
  EXPECT_EQ(settled(uuid(2)), "rejected");
  EXPECT_EQ(call("GET", "/v1/scores/" + uuid(2)).json.value("reason", ""),
            "the claimed score is not the replay's");
  EXPECT_EQ(call("GET", "/v1/scores/" + uuid(1) + "/replay").body, *bytes_);
  const auto entries = board("?window=all")["entries"];
  // The rejected claim was the higher one, so a board that took it in would show a different
  // score.
  ASSERT_EQ(entries.size(), 1u) << entries;
  EXPECT_EQ(entries[0]["score"], score());
}

}  // namespace
}  // namespace ll::test
