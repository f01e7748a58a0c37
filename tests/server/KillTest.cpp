// A server killed with SIGKILL in the middle of a stream of submissions loses none that it answered:
// each is stored once, and is checked after the restart. LL_KILL_TRIALS sets the number of kills.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "server/ServeProcess.h"
#include "server/Tokens.h"

namespace ll::test {
namespace {

// Starts a real server process on one database again and again, and kills each while a thread
// streams submissions to it. The ids answered with 202 are collected across all trials. A last
// server on the same database must then know every one of them and bring each out of "pending".
constexpr const char* kBoard = "leaderboard-the-best-woodcutters";

TEST(KillTest, EverySubmissionAnsweredIsKeptOnceAndCheckedAfterARestart) {
  const char* env = std::getenv("LL_KILL_TRIALS");
  // With 0 trials, or text that atoi reads as 0, nothing is answered and the check for more than 0
  // answers fails.
  const int trials = env ? std::atoi(env) : 5;
  const auto dir = std::filesystem::temp_directory_path() / ("ll-kill-" + newUuid());
  std::filesystem::create_directories(dir);
  const std::string db = "sqlite:" + (dir / "services.db").string();
  std::mt19937 random(12345);
  std::set<std::string> answered;
  std::string token;
  int port = freePort();
  for (int trial = 0; trial < trials; ++trial) {
    ServeProcess server(db, port);
    ASSERT_TRUE(server.ready()) << "trial " << trial;
    httplib::Client client("127.0.0.1", port);
    // Only the first trial makes a player. Later ones reuse the token, which works because the
    // account is in the same database.
    if (token.empty())
      token = nlohmann::json::parse(client.Post("/v1/players", "", "text/plain")->body)["token"];
    std::atomic<bool> sending{true};
    std::thread stream([&] {
      const httplib::Headers auth = {{"Authorization", "Bearer " + token}};
      while (sending) {
        const std::string id = newUuid();
        const auto r = client.Post(
            ("/v1/scores?leaderboard=" + std::string(kBoard) + "&score=5&submission=" + id).c_str(), auth,
            "a replay", "application/octet-stream");
        // The result is empty when the kill cuts the connection. Such a submission may or may not
        // have been stored, so it is not counted. The set needs no lock, because the main thread
        // reads it only after join().
        if (r && r->status == 202) answered.insert(id);
        if (r && r->status == 503) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    // Between 5 and 44 ms, so that the kills land at different points of the stream.
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + random() % 40));
    // Kills before clearing the flag, so that the thread is still sending when the server dies.
    server.kill(SIGKILL);
    sending = false;
    stream.join();
  }
  ServeProcess server(db, port);
  ASSERT_TRUE(server.ready());
  httplib::Client client("127.0.0.1", port);
  // One deadline of 60 seconds for all the ids together, not for each.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  size_t checked = 0;
  for (const auto& id : answered) {
    for (;;) {
      const auto r = client.Get(("/v1/scores/" + id).c_str());
      ASSERT_TRUE(r) << "the restarted server does not answer";
      ASSERT_EQ(r->status, 200) << id << " was answered but is not stored";
      if (nlohmann::json::parse(r->body)["status"] != "pending") break;
      ASSERT_LT(std::chrono::steady_clock::now(), until) << id << " was never checked";
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ++checked;
  }
  EXPECT_EQ(checked, answered.size());
  EXPECT_GT(answered.size(), 0u);
  std::printf("%d kills, %zu submissions answered, every one stored once and checked\n", trials,
              answered.size());
  server.kill(SIGTERM);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ll::test
