// The game's services client against a real server over HTTP: reports arrive, reports made while the
// server is away wait in the client's file and arrive once it is back, each once, and the bot's whole
// games reach the boards checked by their replays.
#include <gtest/gtest.h>

#include <sstream>

#include "app/Bot.h"
#include "platform/common/ServicesNetwork.h"
#include "platform/online/HttpTransport.h"
#include "platform/online/ServerGameServices.h"
#include "server/GameReplayCheck.h"
#include "server/ServiceFixture.h"
#include "support/TestSupport.h"

namespace ll::test {
namespace {

class ServerClientTest : public ServiceFixture {
 protected:
  std::unique_ptr<ServerGameServices> client() {
    ServerGameServices::Options o;
    o.dataPath = (dir_ / "prefs.dat.server").string();
    o.firstRetry = 0.02;
    o.lastRetry = 0.1;
    o.firstPoll = 0.02;
    auto transport = std::make_unique<HttpTransport>("http://127.0.0.1:" + std::to_string(port_));
    auto c = std::make_unique<ServerGameServices>(std::move(transport), o);
    c->connect(queue_);
    return c;
  }
  static void play(ServerGameServices& c, int64_t score) {
    c.reportScore({}, score, kBoard, nullptr);
    c.gameRecorded([score] { return "plays " + std::to_string(score); });
  }
  // Runs the results that have come, as the game thread would; counts the true ones.
  int delivered() {
    queue_.deliver([](BehaviourId) { return true; });
    return ok_;
  }
  GameServices::Done counted() {
    return [this](bool ok) { ok_ += ok ? 1 : 0; };
  }
  NotificationQueue queue_;
  int ok_ = 0;
};

TEST_F(ServerClientTest, ReportsArriveAndTheCheckedScoreIsOnTheBoardUnderTheName) {
  start();
  auto c = client();
  c->authenticate({}, counted());
  c->reportProgress({}, "achievement-immortal", 100, counted());
  EXPECT_TRUE(c->setName("Ann"));
  play(*c, 150);
  ASSERT_TRUE(c->drain(10, true));
  EXPECT_EQ(delivered(), 2);
  EXPECT_TRUE(c->pending().empty());
  c->refresh(kBoard, LeaderboardWindow::kDay);
  for (int i = 0; i < 1000 && c->board(kBoard, LeaderboardWindow::kDay).loading; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const Leaderboard board = c->board(kBoard, LeaderboardWindow::kDay);
  ASSERT_EQ(board.top.size(), 1u);
  EXPECT_EQ(board.top[0].score, 150);
  EXPECT_EQ(board.top[0].name, "Ann");
  EXPECT_TRUE(board.top[0].me);
  EXPECT_EQ(board.me->rank, 1);
  EXPECT_EQ(c->unlocked(), (std::vector<std::string>{"achievement-immortal"}));
}

TEST_F(ServerClientTest, ReportsMadeWhileTheServerIsAwayArriveOnceItIsBack) {
  start();
  const int port = port_;
  stop();  // the server goes away
  {
    auto c = client();
    c->authenticate({}, counted());
    c->reportProgress({}, "achievement-100-in-a-row", 100, counted());
    c->reportScore({}, 40, kBoard, counted());
    play(*c, 90);  // a higher best of the same game before the first was sent
    EXPECT_FALSE(c->drain(0.3));
    EXPECT_EQ(c->unsent(), 2u);
    EXPECT_TRUE(c->offline());
  }  // the game quits with its reports unsent
  EXPECT_EQ(delivered(), 1) << "the score was kept; sign-in and the achievement failed their first try";
  start({}, {}, port);
  for (int launch = 0; launch < 2; ++launch) {  // the next launch sends them; the one after has none left
    auto c = client();
    ASSERT_TRUE(c->drain(10, true));
    EXPECT_EQ(c->unsent(), 0u);
  }
  const auto entries = board("?window=all")["entries"];
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["score"], 90);
  EXPECT_EQ(replays_.checks(), 1);
}

// `lumberlanes bot --services URL` against a server that checks with the game itself.
TEST_F(ServerClientTest, TheBotsGamesReachTheBoardCheckedByTheirReplays) {
  GameReplayCheck checker(sourcePath("data/scenes/Game.json"));
  check_ = &checker;
  start();
  setServicesNetwork([](const std::string& url) { return std::make_unique<HttpTransport>(url); });
  BotOptions options;
  std::string error;
  ASSERT_TRUE(parseBotOptions(
      {"--scene", sourcePath("data/scenes/Game.json"), "--games", "3", "--seed", "5", "--reaction", "0.3",
       "--max-seconds", "20", "--services", "http://127.0.0.1:" + std::to_string(port_)},
      options, error))
      << error;
  std::ostringstream out, err;
  ASSERT_EQ(runBot(options, out, err), 0) << err.str();
  setServicesNetwork({});
  int64_t best = 0;
  nlohmann::json services;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    const auto json = nlohmann::json::parse(line);
    if (json.contains("score")) best = std::max<int64_t>(best, json["score"]);
    if (json.contains("services")) services = json["services"];
  }
  ASSERT_GT(best, 0) << out.str();
  EXPECT_EQ(services, (nlohmann::json{{"settled", true}, {"unsent", 0}, {"checking", 0}, {"rejected", 0}}))
      << out.str();
  const auto entries = board("?window=all")["entries"];
  ASSERT_EQ(entries.size(), 1u) << entries;
  EXPECT_EQ(entries[0]["score"], best);
}

}  // namespace
}  // namespace ll::test
