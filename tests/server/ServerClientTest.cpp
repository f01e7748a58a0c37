// The game's services client against a real server: reports arrive, and reports made while the server is
// away wait in the client's file and arrive once it is back, each once.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/online/ServerGameServices.h"
#include "server/ServiceFixture.h"

namespace ll::test {
namespace {

class ServerClientTest : public ServiceFixture {
 protected:
  std::unique_ptr<ServerGameServices> client(int score) {
    ServerGameServices::Options o;
    o.url = "http://127.0.0.1:" + std::to_string(port_);
    o.dataPath = (dir_ / "prefs.dat.services").string();
    o.replay = [score] { return "plays " + std::to_string(score); };
    o.firstRetry = 0.02;
    o.lastRetry = 0.1;
    auto c = std::make_unique<ServerGameServices>(o);
    c->connect(queue_);
    return c;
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

TEST_F(ServerClientTest, ReportsArriveAndTheScoreIsChecked) {
  start();
  auto c = client(150);
  c->authenticate({}, counted());
  c->reportProgress({}, "achievement-immortal", 100, counted());
  c->reportScore({}, 150, kBoard, counted());
  ASSERT_TRUE(c->drain(10));
  EXPECT_EQ(delivered(), 3);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  nlohmann::json entries;
  while (entries.empty() && std::chrono::steady_clock::now() < until)
    entries = board("?window=all")["entries"];
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["score"], 150);
}

TEST_F(ServerClientTest, ReportsMadeWhileTheServerIsAwayArriveOnceItIsBack) {
  start();
  const int port = port_;
  stop();  // the server goes away
  {
    auto c = client(90);
    c->authenticate({}, counted());
    c->reportProgress({}, "achievement-100-in-a-row", 100, counted());
    c->reportScore({}, 40, kBoard, counted());
    c->reportScore({}, 90, kBoard, counted());  // a higher best before the first was sent
    EXPECT_FALSE(c->drain(0.3));
    EXPECT_EQ(c->unsent(), 2u);
  }  // the game quits with its reports unsent
  EXPECT_EQ(delivered(), 0);
  start({}, {}, port);
  for (int launch = 0; launch < 2; ++launch) {  // the next launch sends them; the one after has none left
    auto c = client(90);
    ASSERT_TRUE(c->drain(10));
    EXPECT_EQ(c->unsent(), 0u);
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  nlohmann::json entries;
  while (entries.empty() && std::chrono::steady_clock::now() < until)
    entries = board("?window=all")["entries"];
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["score"], 90);
  EXPECT_EQ(replays_.checks(), 1);
}

}  // namespace
}  // namespace ll::test
