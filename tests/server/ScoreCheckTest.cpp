// Only a score that its own replay reproduces enters a board; a submission is one submission however
// often it is sent, and one left pending by a stopped server is checked after the restart.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "server/ServiceFixture.h"

namespace ll::test {
namespace {

class ScoreCheckTest : public ServiceFixture {};

std::string uuid(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
  return text;
}

TEST_F(ScoreCheckTest, OnlyAReproducedScoreIsVerifiedAndShown) {
  CheckPool::Options checks;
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
    const Player p = newPlayer("Case " + std::to_string(++n));
    Answer a = submit(p, c.claimed, c.replay, uuid(n));
    EXPECT_EQ(a.status, 202) << a.body;
    EXPECT_EQ(a.json["status"], "pending");
    EXPECT_EQ(settled(uuid(n)), c.status);
    Answer after = call("GET", "/v1/scores/" + uuid(n));
    EXPECT_EQ(after.json.value("reason", ""), c.reason);
    Answer replay = call("GET", "/v1/scores/" + uuid(n) + "/replay");
    EXPECT_EQ(replay.status, c.status == "verified" ? 200 : 404);
    if (c.status == "verified") {
      EXPECT_EQ(replay.body, c.replay);
    }
  }
  const auto entries = board("?window=all")["entries"];
  ASSERT_EQ(entries.size(), 1u) << entries;
  EXPECT_EQ(entries[0]["score"], 120);
  EXPECT_EQ(call("GET", "/v1/health").status, 200);
}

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
  EXPECT_EQ(replays_.checks(), 1);
}

TEST_F(ScoreCheckTest, DuplicatesSentAtOnceAreCheckedOnce) {
  start();
  const Player p = newPlayer("Racer");
  std::vector<std::thread> senders;
  std::vector<int> statuses(8);
  for (size_t i = 0; i < statuses.size(); ++i)
    senders.emplace_back([&, i] { statuses[i] = submit(p, 70, "plays 70", uuid(7)).status; });
  for (auto& t : senders) t.join();
  for (const int s : statuses) EXPECT_TRUE(s == 200 || s == 202) << s;
  EXPECT_EQ(settled(uuid(7)), "verified");
  EXPECT_EQ(board("?window=all")["entries"].size(), 1u);
  EXPECT_EQ(replays_.checks(), 1);
}

TEST_F(ScoreCheckTest, PendingSubmissionsSurviveARestartAndAreCheckedAfterIt) {
  CheckPool::Options checks;
  checks.workers = 1;
  checks.budget = std::chrono::seconds(30);
  start(checks);
  const Player p = newPlayer("Patient");
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(submit(p, 10 * i, "held " + std::to_string(10 * i), uuid(i)).status, 202);
  // The one worker holds the first; stopping gives it up, unfinished.
  std::thread stopper([&] { stop(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  replays_.open();
  stopper.join();
  start(checks);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(settled(uuid(i)), "verified") << i;
  EXPECT_EQ(board("?window=all")["entries"][0]["score"], 50);
}

}  // namespace
}  // namespace ll::test
