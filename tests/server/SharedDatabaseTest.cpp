// Servers that share one database give the same answers, and a database that goes away and comes back,
// alone or under a stream of calls, is answered 503 meanwhile and then served again without a restart.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/replay/ReplayFile.h"
#include "engine/save/AtomicFile.h"
#include "server/PostgresBackend.h"
#include "server/ServeProcess.h"
#include "server/ServiceFixture.h"
#include "support/TestSupport.h"

namespace ll::test {
namespace {

class SharedDatabaseTest : public ServiceFixture {};

TEST_F(SharedDatabaseTest, TwoServersOnOneDatabaseGiveTheSameBoards) {
  start();
  const auto second = serve();
  const int first = port_;
  const Player ann = newPlayer("Ann");
  ASSERT_EQ(submit(ann, 300, "plays 300", "30000000-0000-4000-8000-000000000001").status, 202);
  port_ = second->port;
  const Player bob = newPlayer("Bob");
  ASSERT_EQ(submit(bob, 400, "plays 400", "30000000-0000-4000-8000-000000000002").status, 202);
  // The same submission sent to the other server is the one already stored.
  port_ = first;
  const Answer again = submit(bob, 400, "plays 400", "30000000-0000-4000-8000-000000000002");
  EXPECT_TRUE(again.status == 200 || again.status == 202) << again.body;
  EXPECT_EQ(settled("30000000-0000-4000-8000-000000000001"), "verified");
  EXPECT_EQ(settled("30000000-0000-4000-8000-000000000002"), "verified");
  const auto here = board("?window=all", ann.token);
  port_ = second->port;
  EXPECT_EQ(board("?window=all", ann.token), here);
  EXPECT_EQ(here["entries"].size(), 2u);
  EXPECT_EQ(here["me"]["rank"], 2);
}

// The same with two real `lumberlanes serve` processes started together on one PostgreSQL (they migrate
// it once between them): a real game checked by each, and the same board from both.
TEST_F(SharedDatabaseTest, TwoServeProcessesGiveTheSameBoards) {
  if (url_.rfind("sqlite:", 0) == 0) GTEST_SKIP() << "on PostgreSQL only";
  // Recorded by the same program as the servers: this test binary knows behaviours of its own.
  const std::string bot = std::string(LL_BINARY_DIR) + "/lumberlanes bot --scene " +
                          sourcePath("data/scenes/Game.json") + " --prefs " +
                          (dir_ / "save/prefs.dat").string() + " --record " + dir_.string() +
                          " --seed 3 --max-seconds 10 >/dev/null";
  ASSERT_EQ(std::system(bot.c_str()), 0) << bot;
  const std::string game = AtomicFile((dir_ / "game-1.llr").string()).read().bytes;
  const int64_t score = ReplayFile::decode(game).replay.result.score;
  ServeProcess first(url_, freePort()), second(url_, freePort());
  ASSERT_TRUE(first.ready());
  ASSERT_TRUE(second.ready());
  const char* ids[] = {"60000000-0000-4000-8000-000000000001", "60000000-0000-4000-8000-000000000002"};
  int at = 0;
  for (const ServeProcess* server : {&first, &second}) {
    port_ = server->port();
    ASSERT_EQ(submit(newPlayer("Process " + std::to_string(at)), score, game, ids[at]).status, 202);
    ++at;
  }
  for (const char* id : ids) EXPECT_EQ(settled(id), "verified") << id;
  port_ = first.port();
  const auto here = board("?window=all");
  port_ = second.port();
  EXPECT_EQ(board("?window=all"), here);
  EXPECT_EQ(here["entries"].size(), 2u) << here;
}

// Needs the commands that stop and start the database: scripts/server-postgres-tests.sh gives them.
TEST_F(SharedDatabaseTest, ADatabaseThatComesBackIsServedAgain) {
  const char* stopDb = std::getenv("LL_TEST_POSTGRES_STOP");
  const char* startDb = std::getenv("LL_TEST_POSTGRES_START");
  if (!stopDb || !startDb) GTEST_SKIP() << "only on a PostgreSQL the test may stop and start";
  webDir_ = (dir_ / "web").string();
  std::filesystem::create_directories(webDir_);
  std::ofstream(webDir_ + "/index.html") << "the page";
  start();
  const Player p = newPlayer("Steady");
  ASSERT_EQ(std::system(stopDb), 0);
  EXPECT_EQ(call("GET", "/v1/health").status, 503);
  const Answer refused = submit(p, 10, "plays 10", "40000000-0000-4000-8000-000000000001");
  EXPECT_EQ(refused.status, 503);
  EXPECT_EQ(refused.retryAfter, "5");
  EXPECT_EQ(call("GET", "/v1/leaderboards/" + std::string(kBoard)).status, 503);
  EXPECT_EQ(call("GET", "/").body, "the page") << "the page loads without the database";
  ASSERT_EQ(std::system(startDb), 0);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (call("GET", "/v1/health").status != 200 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(submit(p, 10, "plays 10", "40000000-0000-4000-8000-000000000001").status, 202);
  EXPECT_EQ(settled("40000000-0000-4000-8000-000000000001"), "verified");
}

// The same under a stream of calls: players submit scores and read the board while the database stops
// and starts again. Meanwhile the answers are 503 with Retry-After (never another error), the server
// recovers by itself, and every submission answered "pending" is stored once and checked; one answered
// 503 and sent again is stored once too.
TEST_F(SharedDatabaseTest, ADatabaseStoppedUnderLoadLosesNoPendingSubmission) {
  const char* stopDb = std::getenv("LL_TEST_POSTGRES_STOP");
  const char* startDb = std::getenv("LL_TEST_POSTGRES_START");
  if (!stopDb || !startDb) GTEST_SKIP() << "only on a PostgreSQL the test may stop and start";
  ServicesApi::Options api;  // the load is the point here, not the rate limits
  api.addressRate = api.addressBurst = api.playerRate = api.playerBurst = 1e9;
  start({}, api);
  struct Client {
    Player player;
    std::vector<std::string> pending;
    int unavailable = 0, withoutRetryAfter = 0;
    std::vector<std::string> otherAnswers;
  };
  std::vector<Client> clients(4);
  for (size_t c = 0; c < clients.size(); ++c) clients[c].player = newPlayer("Load " + std::to_string(c));
  std::atomic<bool> running{true};
  std::atomic<int> calls{0}, taken{0};  // read while the stream runs
  auto note = [&calls](Client& client, const Answer& a, int expected) {
    ++calls;
    if (a.status == 503) {
      ++client.unavailable;
      if (a.retryAfter.empty()) ++client.withoutRetryAfter;
    } else if (a.status != expected) {
      client.otherAnswers.push_back(std::to_string(a.status) + " " + a.body);
    }
  };
  // Each client sends its submissions in turn and, as the game's client does, sends one answered 503
  // again with the same id until it is taken (200 when it had been stored after all).
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::vector<std::thread> load;
  for (size_t c = 0; c < clients.size(); ++c)
    load.emplace_back([&, c] {
      Client& client = clients[c];
      bool owed = false;
      for (int n = 1; (running || owed) && std::chrono::steady_clock::now() < giveUp;) {
        char id[40];
        std::snprintf(id, sizeof id, "50000000-0000-4000-8000-%04zu%08d", c, n);
        const Answer a = submit(client.player, n, "plays " + std::to_string(n), id);
        owed = a.status != 202 && a.status != 200;
        note(client, a, owed ? 202 : a.status);
        if (!owed) {
          client.pending.push_back(id);
          ++taken;
          ++n;
        }
        if (running)
          note(client,
               call("GET", "/v1/leaderboards/" + std::string(kBoard) + "?from=me", "", client.player.token),
               200);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const int before = calls;
  ASSERT_EQ(std::system(stopDb), 0);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_EQ(std::system(startDb), 0);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (call("GET", "/v1/health").status != 200 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const int takenBack = taken;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  running = false;
  for (std::thread& t : load) t.join();

  size_t accepted = 0;
  int unavailable = 0;
  for (const Client& client : clients) {
    EXPECT_EQ(client.otherAnswers, std::vector<std::string>{});
    EXPECT_EQ(client.withoutRetryAfter, 0);
    unavailable += client.unavailable;
    accepted += client.pending.size();
    for (const std::string& id : client.pending) EXPECT_EQ(settled(id), "verified") << id;
  }
  EXPECT_GT(before, 0) << "the stream ran before the database stopped";
  EXPECT_GT(unavailable, 0) << "calls were made while it was down";
  EXPECT_GT(taken, takenBack) << "submissions were taken again once it was back";
  int64_t stored = 0;
  PostgresBackend(url_, 1).transact(
      [&](SqlSession& s) { stored = std::stoll(s.run("SELECT COUNT(*) FROM submissions").at(0).at(0)); });
  EXPECT_EQ(stored, static_cast<int64_t>(accepted)) << "each submission is stored exactly once";
}

}  // namespace
}  // namespace ll::test
