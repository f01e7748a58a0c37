// Servers that share one database give the same answers, and a database that goes away and comes back
// is answered 503 meanwhile and then served again without a restart.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "server/ServiceFixture.h"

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

}  // namespace
}  // namespace ll::test
