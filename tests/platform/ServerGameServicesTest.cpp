// The server's services client over a simulated server and a clock the test moves: minutes of a server
// away pass in moments, and what reaches the server is counted.
#include "platform/online/ServerGameServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "NotificationHarness.h"
#include "support/TestSupport.h"

namespace ll::test {
namespace {

using Json = nlohmann::json;
constexpr const char* kBoard = "leaderboard-the-best-woodcutters";

// Time as the test moves it, and what is due in it.
class FakeClock {
 public:
  double now = 0;
  // The owner is only a tag compared by drop. Tasks with the same due time run in the order they
  // were added, since a multimap keeps equal keys in insertion order.
  void at(double when, const void* owner, std::function<void()> task) {
    tasks_.emplace(when, std::make_pair(owner, std::move(task)));
  }
  void drop(const void* owner) {
    std::erase_if(tasks_, [owner](const auto& task) { return task.second.first == owner; });
  }
  // Runs what comes due in the next `seconds`, in order, tasks that come due meanwhile included.
  void run(double seconds) {
    // The end is fixed first because now moves as tasks run. A task due at 1 that schedules
    // another for 3 has it run within run(5), but one set for 6 waits for a later call.
    const double end = now + seconds;
    while (!tasks_.empty() && tasks_.begin()->first <= end) {
      // The task leaves the map before it runs, so it may schedule more tasks or drop its own
      // owner's without destroying itself halfway.
      auto task = tasks_.extract(tasks_.begin());
      // A task scheduled for a time already past runs at the present time; the clock does not go
      // back for it.
      now = std::max(now, task.key());
      task.mapped().second();
    }
    // The wait lasts its full length even when the last task came due earlier or there was none.
    now = end;
  }

 private:
  std::multimap<double, std::pair<const void*, std::function<void()>>> tasks_;
};

// The API as the client uses it, in memory. A replay "plays N" proves a score of N.
class FakeServer {
 public:
  struct Submission {
    std::string player, leaderboard, replay;
    int64_t score = 0;
    int polls = 0;  // status reads answered so far
    int posts = 0;  // times it was sent
  };
  bool up = true;
  int loseAnswers = 0;                         // the next requests are served, but their answers never arrive
  // With 1, the first status read says "pending" and the second gives the verdict, because the
  // read is counted before the verdict is taken.
  int pendingPolls = 1;                        // status reads that answer "pending" before the verdict
  int requests = 0;                            // every request that came, served or not
  std::map<std::string, std::string> players;  // token -> player
  std::map<std::string, std::string> names;    // player -> name
  std::map<std::string, Submission> submissions;
  std::map<std::string, std::set<std::string>> unlocked;  // player -> achievements

  // Routes one request. Score status and leaderboards are answered before the token check, so they
  // work for an unknown token too; whatever follows that check needs a known player.
  ServicesResponse handle(const ServicesRequest& r) {
    ++requests;
    // An empty response stands for no answer at all, and the same value is used for an answer lost
    // on the way. The request has been counted by now, so attempts against a server that is down
    // show in the total.
    if (!up) return {};
    const std::string player = players.count(r.token) ? players[r.token] : "";
    const auto json = [](int status, const Json& body) { return ServicesResponse{status, body.dump(), 0}; };
    if (r.method == "POST" && r.target == "/v1/players") {
      // Ids come from the number of players, so after the map is cleared the next account is "p1"
      // with the token "t-p1" again.
      const std::string id = "p" + std::to_string(players.size() + 1);
      players["t-" + id] = id;
      return json(201, {{"player", id}, {"token", "t-" + id}});
    }
    if (r.target.starts_with("/v1/scores/")) return status(r.target.substr(11));
    if (r.target.starts_with("/v1/leaderboards/")) return board(r.target, player);
    if (player.empty()) return json(401, {{"error", "unknown token"}});
    if (r.method == "PUT" && r.target == "/v1/players/me") {
      names[player] = Json::parse(r.body)["name"];
      return json(200, {{"player", player}});
    }
    if (r.target.starts_with("/v1/achievements/")) {
      unlocked[player].insert(r.target.substr(17));
      return json(200, {{"unlocked", true}});
    }
    // What is left is a score sent to "/v1/scores?...", which has a question mark where the status
    // route has a slash. The client chooses the submission id, and that id is what lets a repeat
    // be recognised.
    const std::string id = query(r.target, "submission");
    Submission& s = submissions[id];
    // The first arrival is stored and a repeat leaves it as it is, status reads included. Only the
    // count of posts grows, and the status code turns from 202 to 200.
    s = s.posts ? s
                : Submission{player, query(r.target, "leaderboard"), r.body,
                             std::stoll(query(r.target, "score"))};
    ++s.posts;
    return json(s.posts == 1 ? 202 : 200, {{"status", "pending"}});
  }

  // The verdict is worked out afresh from the reads so far and the replay. A score of 95 with the
  // replay "plays 77" is pending at first and then rejected.
  std::string verdict(const Submission& s) const {
    return s.polls <= pendingPolls                          ? "pending"
           : s.replay == "plays " + std::to_string(s.score) ? "verified"
                                                            : "rejected";
  }

  // Counts only submissions whose status was read often enough to pass the pending stage, so a
  // client that stops asking leaves its score out of this number.
  size_t verified() const {
    return std::count_if(submissions.begin(), submissions.end(),
                         [&](const auto& s) { return verdict(s.second) == "verified"; });
  }

 private:
  static std::string query(const std::string& target, const std::string& key) {
    const size_t at = target.find(key + "=");
    if (at == std::string::npos) return "";
    const size_t begin = at + key.size() + 1;
    // For the last parameter find gives npos, and the huge length that results is cut by substr to
    // the end of the target.
    return target.substr(begin, target.find('&', begin) - begin);
  }

  ServicesResponse status(const std::string& id) {
    if (!submissions.count(id)) return {404, R"({"error":"no such submission"})", 0};
    Submission& s = submissions[id];
    // Counted before the verdict, which compares this number with pendingPolls. An unknown id has
    // returned above, so asking for one does not create an empty submission.
    ++s.polls;
    Json body = {{"status", verdict(s)}};
    if (verdict(s) == "rejected") body["reason"] = "the replay's result differs";
    return {200, body.dump(), 0};
  }

  // Ranks each player's best verified score, highest first, with ties in order of player id. Of
  // the target only "from" and "limit" are read, so the board and the window asked for make no
  // difference here.
  ServicesResponse board(const std::string& target, const std::string& me) {
    std::map<std::string, int64_t> best;
    for (const auto& [id, s] : submissions)
      if (verdict(s) == "verified") best[s.player] = std::max(best[s.player], s.score);
    std::vector<std::pair<std::string, int64_t>> ranked(best.begin(), best.end());
    std::stable_sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) { return a.second > b.second; });
    Json entries = Json::array(), mine = nullptr;
    size_t first = 0;
    const auto place = std::find_if(ranked.begin(), ranked.end(), [&](auto& e) { return e.first == me; });
    if (place != ranked.end()) {
      mine = {{"rank", place - ranked.begin() + 1}, {"score", place->second}};
      // Starts two places above the player: index 4 starts at 2, which is rank 3, while index 1
      // would give -1 and is held at 0. The signed type is what lets the difference go below zero.
      if (query(target, "from") == "me") first = std::max<ptrdiff_t>(0, place - ranked.begin() - 2);
    }
    // The limit has to be in the target, as stoul throws on an empty string.
    const size_t limit = std::stoul(query(target, "limit"));
    for (size_t i = first; i < ranked.size() && i < first + limit; ++i)
      entries.push_back({{"rank", i + 1},
                         {"player", ranked[i].first},
                         {"name", names[ranked[i].first]},
                         {"score", ranked[i].second}});
    return {200, Json{{"entries", entries}, {"me", mine}}.dump(), 0};
  }
};

// Carries requests to the server over the test's clock. Answers come 0.05 s later, not from within
// send, so nothing reaches the server until the test runs the clock.
class FakeTransport : public ServicesTransport {
 public:
  FakeTransport(FakeServer& server, FakeClock& clock) : server_(server), clock_(clock) {}
  ~FakeTransport() override { stop(); }
  void send(ServicesRequest request, Answer answer) override {
    // The server handles the request when this task runs, so its state at that moment decides the
    // outcome, not its state at the call to send.
    clock_.at(clock_.now + 0.05, this, [this, request = std::move(request), answer = std::move(answer)] {
      ServicesResponse response = server_.handle(request);
      // The server has already stored the submission at this point, so the client sees a failure
      // for something that did arrive. Only score submissions are lost this way, and a server that
      // is down uses up none of the count.
      if (server_.loseAnswers > 0 && server_.up && request.target.starts_with("/v1/scores?")) {
        --server_.loseAnswers;
        response = {};
      }
      answer(std::move(response));
    });
  }
  void later(double seconds, std::function<void()> task) override {
    clock_.at(clock_.now + seconds, this, std::move(task));
  }
  // Drops requests and timers alike, since both carry this object as their owner. The destructor
  // relies on it: the tasks capture this and must not run once it is gone.
  void stop() override { clock_.drop(this); }

 private:
  FakeServer& server_;
  FakeClock& clock_;
};

class ServerGameServicesTest : public ::testing::Test {
 protected:
  // Each call is a new launch over the same data file, server and clock, so a second client in a
  // test starts from what the first one left behind.
  std::unique_ptr<ServerGameServices> open() {
    ServerGameServices::Options options;
    options.dataPath = dir + "/prefs.dat.server";
    options.log = [this](const std::string& line) { log.push_back(line); };
    auto client =
        std::make_unique<ServerGameServices>(std::make_unique<FakeTransport>(server, clock), options);
    client->connect(h.queue);
    return client;
  }
  // A game that reports these bests as it goes, and ends with the last one as its replay's score.
  static void play(ServerGameServices& client, const std::vector<int64_t>& bests, int64_t replayScore) {
    for (int64_t best : bests) client.reportScore({}, best, kBoard, nullptr);
    client.gameRecorded([replayScore] { return "plays " + std::to_string(replayScore); });
  }
  static size_t count(const std::vector<PendingScore>& scores, PendingScore::State state) {
    return std::count_if(scores.begin(), scores.end(),
                         [state](const PendingScore& s) { return s.state == state; });
  }

  std::string dir = tempDir("server-client");
  std::vector<std::string> log;
  NotificationHarness h;
  FakeServer server;
  FakeClock clock;
};

// Two launches and a quarter of an hour without a server, then it comes back and the first answers
// are lost on the way: everything arrives, each score once, and the attempts stayed few.
TEST_F(ServerGameServicesTest, AServerAwayForMinutesGetsEveryReportOnceWhenItIsBack) {
  server.up = false;
  {
    auto client = open();
    std::optional<bool> signedIn;
    client->authenticate(h.owner(1), [&](bool ok) { signedIn = ok; });
    client->reportProgress({}, "achievement-immortal", 100, nullptr);
    play(*client, {40, 90}, 90);  // a record game: its best grew before it was sent
    play(*client, {120}, 120);
    EXPECT_TRUE(client->setName("  Ann "));
    clock.run(100);
    h.deliver();
    // The callback goes through the queue, so it has run only after deliver. An empty optional
    // does not equal false, so this also fails if the callback was not called.
    EXPECT_EQ(signedIn, false);
    EXPECT_TRUE(client->offline());
    EXPECT_EQ(count(client->pending(), PendingScore::State::kUnsent), 2u);
    client->flush();
  }  // the game quits with everything unsent
  auto client = open();
  EXPECT_EQ(client->name(), "Ann");
  EXPECT_EQ(client->unsent(), 4u) << "the achievement, two scores and the name";
  const int before = server.requests;
  clock.run(600);
  EXPECT_LE(server.requests - before, 20) << "backoff: ten minutes away cost a few attempts, not hundreds";
  // The lower bound shows that the client kept trying through those ten minutes.
  EXPECT_GE(server.requests - before, 10);

  server.up = true;
  server.loseAnswers = 2;
  clock.run(300);  // the longest backoff after each lost answer, and then the checks
  EXPECT_FALSE(client->offline());
  EXPECT_EQ(client->unsent(), 0u);
  EXPECT_EQ(client->checking(), 0u);
  EXPECT_TRUE(client->pending().empty());
  ASSERT_EQ(server.submissions.size(), 2u) << "none lost, none twice";
  // Two submissions sent once each plus two lost answers make four posts, whether one score lost
  // both answers or each lost one.
  EXPECT_EQ(server.submissions.begin()->second.posts + std::next(server.submissions.begin())->second.posts, 4)
      << "each lost answer made the same submission go again";
  EXPECT_EQ(server.verified(), 2u);
  std::multiset<int64_t> scores;
  for (const auto& [id, s] : server.submissions) scores.insert(s.score);
  EXPECT_EQ(scores, (std::multiset<int64_t>{90, 120}));
  const std::string player = server.submissions.begin()->second.player;
  EXPECT_EQ(server.names[player], "Ann");
  EXPECT_EQ(server.unlocked[player], (std::set<std::string>{"achievement-immortal"}));
  EXPECT_EQ(client->unlocked(), (std::vector<std::string>{"achievement-immortal"}));

  // Once unlocked, the game's repeated reports of it go nowhere.
  const int settled = server.requests;
  for (int i = 0; i < 50; ++i) client->reportProgress({}, "achievement-immortal", 100, nullptr);
  clock.run(10);
  EXPECT_EQ(server.requests, settled);
}

TEST_F(ServerGameServicesTest, TheBoardsShowTheWorldAndKeepTheLastSeenWhileOffline) {
  server.pendingPolls = 2;
  // Nine reads are past the two pending ones, so the rival's 500 counts as verified from the
  // start.
  server.submissions["other"] = {"rival", kBoard, "plays 500", 500, 9, 1};
  server.names["rival"] = "Rival";
  auto client = open();
  EXPECT_TRUE(client->online());
  EXPECT_TRUE(client->setName("Bob"));
  play(*client, {90}, 90);
  play(*client, {95}, 77);  // its replay does not prove it
  clock.run(0.5);
  EXPECT_EQ(count(client->pending(), PendingScore::State::kChecking), 2u) << "checking…";

  client->refresh(kBoard, LeaderboardWindow::kWeek);
  // The clock has not moved since the refresh, so its request is still under way and there is no
  // earlier board to show.
  EXPECT_TRUE(client->board(kBoard, LeaderboardWindow::kWeek).loading);
  EXPECT_FALSE(client->board(kBoard, LeaderboardWindow::kWeek).seen);
  clock.run(30);
  // The verified 90 has left the list, while the rejected score stays in it with the server's
  // reason.
  const std::vector<PendingScore> pending = client->pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].state, PendingScore::State::kRejected);
  EXPECT_EQ(pending[0].score, 95);
  EXPECT_EQ(pending[0].reason, "the replay's result differs");

  const auto shows = [](const Leaderboard& board) {
    ASSERT_TRUE(board.seen);
    ASSERT_EQ(board.top.size(), 2u);
    EXPECT_EQ(board.top[0].name, "Rival");
    EXPECT_FALSE(board.top[0].me);
    EXPECT_EQ(board.top[1].rank, 2);
    EXPECT_EQ(board.top[1].score, 90);
    EXPECT_EQ(board.top[1].name, "Bob");
    EXPECT_TRUE(board.top[1].me);
    ASSERT_TRUE(board.me.has_value());
    EXPECT_EQ(board.me->rank, 2);
    // Bob is at index 1, so the part around him starts at the top and holds both players.
    EXPECT_EQ(board.around.size(), 2u);
  };
  shows(client->board(kBoard, LeaderboardWindow::kWeek));  // read again once the score was verified

  server.up = false;
  // Taken before the refresh, so the later comparison shows that going offline alone, with no new
  // board, still changes the revision.
  const uint64_t revision = client->revision();
  client->refresh(kBoard, LeaderboardWindow::kWeek);
  clock.run(5);
  EXPECT_TRUE(client->offline());
  EXPECT_GT(client->revision(), revision);
  shows(client->board(kBoard, LeaderboardWindow::kWeek));
  EXPECT_TRUE(client->board(kBoard, LeaderboardWindow::kWeek).loading);

  server.up = true;
  clock.run(60);
  EXPECT_FALSE(client->offline());
  EXPECT_FALSE(client->board(kBoard, LeaderboardWindow::kWeek).loading);
}

TEST_F(ServerGameServicesTest, AnAccountTheServerLostIsMadeAgainAndTheReportStillArrives) {
  auto client = open();
  client->authenticate({}, nullptr);
  clock.run(1);
  ASSERT_EQ(server.players.size(), 1u);
  // The client's token is now unknown, so its score is answered with 401 and not stored until a
  // new account exists. The single player at the end shows that just one was made.
  server.players.clear();  // the server's database was replaced
  play(*client, {70}, 70);
  clock.run(10);
  EXPECT_EQ(server.verified(), 1u);
  EXPECT_EQ(client->unsent(), 0u);
  EXPECT_EQ(server.players.size(), 1u);
}

TEST_F(ServerGameServicesTest, AScoreWaitsForItsGameToEnd) {
  auto client = open();
  client->reportScore({}, 30, kBoard, nullptr);
  // Half a minute with the server up would be ample for sending, so the empty list shows that the
  // client is holding the score back.
  clock.run(30);
  EXPECT_TRUE(server.submissions.empty()) << "without its replay the score proves nothing";
  EXPECT_EQ(count(client->pending(), PendingScore::State::kUnsent), 1u);
  client->gameRecorded([] { return std::string("plays 30"); });
  clock.run(30);
  EXPECT_EQ(server.verified(), 1u);
}

}  // namespace
}  // namespace ll::test
