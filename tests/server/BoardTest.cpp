// Accounts, names, achievements and the boards: best verified score per player, ranked, in UTC days,
// ISO weeks and all time, from the top or around the player.
#include <gtest/gtest.h>

#include "server/BoardWindows.h"
#include "server/ServiceFixture.h"

namespace ll::test {
namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kSunday = 1767484800;  // 2026-01-04 00:00 UTC, the last day of ISO week 2026-W01

class BoardTest : public ServiceFixture {
 protected:
  int next_ = 0;
  // Submits a verified score a second after the one before.
  void scores(const Player& p, int64_t score) {
    now_ = now_ + 1;
    char id[40];
    std::snprintf(id, sizeof id, "10000000-0000-4000-8000-%012d", ++next_);
    ASSERT_EQ(submit(p, score, "plays " + std::to_string(score), id).status, 202);
    ASSERT_EQ(settled(id), "verified");
  }
  static std::vector<std::string> names(const nlohmann::json& b) {
    std::vector<std::string> out;
    for (const auto& e : b["entries"]) out.push_back(e["name"].get<std::string>() + ":" + e["score"].dump());
    return out;
  }
};

TEST_F(BoardTest, WindowsAreUtcDaysAndIsoWeeks) {
  struct Case {
    int64_t time, day, week;
  } cases[] = {
      {kSunday + kDay - 1, kSunday, kSunday - 6 * kDay},  // Sunday 23:59:59 is still W01
      {kSunday + kDay, kSunday + kDay, kSunday + kDay},   // Monday 00:00 starts W02
      {1609632000, 1609632000, 1609113600},               // 2021-01-03, a Sunday of 2020-W53
      {-1, -kDay, -3 * kDay},                             // 1969-12-31, a Wednesday
  };
  for (const Case& c : cases) {
    EXPECT_EQ(windowStart(BoardWindow::day, c.time), c.day) << c.time;
    EXPECT_EQ(windowStart(BoardWindow::week, c.time), c.week) << c.time;
    EXPECT_EQ(windowStart(BoardWindow::all, c.time), 0);
  }
}

TEST_F(BoardTest, EachWindowKeepsItsOwnBest) {
  start();
  const Player ann = newPlayer("Ann"), bob = newPlayer("Bob");
  now_ = kSunday + 3600;
  scores(ann, 300);
  scores(bob, 100);
  scores(bob, 50);             // lower than Bob's best: changes nothing
  now_ = kSunday + kDay + 60;  // Monday: a new day and a new ISO week
  scores(bob, 200);
  EXPECT_EQ(names(board("?window=day")), (std::vector<std::string>{"Bob:200"}));
  EXPECT_EQ(names(board("?window=week")), (std::vector<std::string>{"Bob:200"}));
  EXPECT_EQ(names(board("?window=all")), (std::vector<std::string>{"Ann:300", "Bob:200"}));
  EXPECT_EQ(names(board("")), names(board("?window=all")));
  now_ = kSunday + 2 * kDay;
  EXPECT_TRUE(board("?window=day")["entries"].empty());
  EXPECT_EQ(names(board("?window=week")), (std::vector<std::string>{"Bob:200"}));
}

TEST_F(BoardTest, AroundMeShowsTheNeighboursAndMyRank) {
  ServicesApi::Options api;
  api.accountBurst = 100;
  start({}, api);
  std::vector<Player> players;
  for (int i = 0; i < 12; ++i) {
    players.push_back(newPlayer("P" + std::to_string(i)));
    scores(players.back(), 5000 - 400 * i);  // P0 leads; the scores span several of the rank's bands
  }
  const Player tied = newPlayer("Late");
  scores(tied, 3000);  // ties P5, who got there first
  const auto around = board("?from=me&limit=5", players[6].token);
  EXPECT_EQ(around["me"]["rank"], 8);
  EXPECT_EQ(around["me"]["score"], 2600);
  EXPECT_EQ(names(around),
            (std::vector<std::string>{"P5:3000", "Late:3000", "P6:2600", "P7:2200", "P8:1800"}));
  EXPECT_EQ(around["entries"][0]["rank"], 6);
  const auto top = board("?limit=3", tied.token);
  EXPECT_EQ(names(top), (std::vector<std::string>{"P0:5000", "P1:4600", "P2:4200"}));
  EXPECT_EQ(top["me"]["rank"], 7);
  // Near the end the entries reach further up; a raised best moves its player past the others.
  EXPECT_EQ(names(board("?from=me&limit=3", players[11].token)),
            (std::vector<std::string>{"P9:1400", "P10:1000", "P11:600"}));
  scores(players[11], 4800);
  EXPECT_EQ(names(board("?from=me&limit=3", players[11].token)),
            (std::vector<std::string>{"P0:5000", "P11:4800", "P1:4600"}));
  // Every player's own rank is their place in the whole board.
  const auto all = board("?limit=100")["entries"];
  for (const Player& p : players) {
    const auto mine = board("?limit=1", p.token)["me"];
    ASSERT_TRUE(mine.is_object());
    const auto& entry = all[static_cast<size_t>(mine["rank"].get<int>() - 1)];
    EXPECT_EQ(entry["player"], p.id);
    EXPECT_EQ(entry["score"], mine["score"]);
  }
  const Player newcomer = newPlayer();
  const auto none = board("?from=me&limit=2", newcomer.token);
  EXPECT_TRUE(none["me"].is_null());
  EXPECT_EQ(names(none), (std::vector<std::string>{"P0:5000", "P11:4800"}));
  EXPECT_TRUE(board("?limit=2")["me"].is_null());
}

TEST_F(BoardTest, ATopReadFromMemoryIsAtMostASecondOld) {
  topFreshFor_ = 1;
  start();
  const Player ann = newPlayer("Ann"), bob = newPlayer("Bob");
  scores(ann, 100);
  EXPECT_EQ(names(board("")), (std::vector<std::string>{"Ann:100"}));
  scores(bob, 200);
  EXPECT_EQ(names(board("")), (std::vector<std::string>{"Ann:100"}));
  EXPECT_EQ(board("?from=me", bob.token)["me"]["rank"], 1);  // a player's own place is always read afresh
  EXPECT_EQ(names(board("?limit=5")), (std::vector<std::string>{"Bob:200", "Ann:100"}));  // another top
  steady_ = steady_ + 1;
  EXPECT_EQ(names(board("")), (std::vector<std::string>{"Bob:200", "Ann:100"}));
}

TEST_F(BoardTest, NamesAreTrimmedAndKeptAsText) {
  start();
  const std::vector<std::string> kept = {"'; DROP TABLE bests;", "<script>x</script>",
                                         "\xd0\x81\xd0\xb6\xd0\xb8\xd0\xba \xf0\x9f\xa6\x94"};
  for (const std::string& name : kept) {
    const Player p = newPlayer();
    Answer a = call("PUT", "/v1/players/me", nlohmann::json{{"name", "  " + name + "\t"}}.dump(), p.token);
    EXPECT_EQ(a.status, 200) << a.body;
    EXPECT_EQ(a.json["name"], name);
    scores(p, 10);
  }
  const auto all = board("?window=all")["entries"];
  ASSERT_EQ(all.size(), kept.size());
  for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(all[i]["name"], kept[i]);
}

TEST_F(BoardTest, AchievementsKeepTheirHighestReport) {
  start();
  const Player p = newPlayer();
  const std::string path = "/v1/achievements/achievement-immortal";
  struct Step {
    double sent, kept;
    bool unlocked;
  } steps[] = {{50, 50, false}, {100, 100, true}, {100, 100, true}, {40, 100, true}};
  for (const Step& s : steps) {
    Answer a = call("POST", path, nlohmann::json{{"percent", s.sent}}.dump(), p.token);
    ASSERT_EQ(a.status, 200) << a.body;
    EXPECT_EQ(a.json["percent"], s.kept);
    EXPECT_EQ(a.json["unlocked"], s.unlocked);
  }
}

TEST_F(BoardTest, AccountsAndTheirTokensOutliveARestart) {
  start();
  const Player p = newPlayer("Stays");
  EXPECT_EQ(p.token.size(), 64u);  // 256 bits
  EXPECT_NE(p.token, newPlayer().token);
  stop();
  start();
  EXPECT_EQ(call("PUT", "/v1/players/me", R"({"name": "Still here"})", p.token).status, 200);
  const auto list = call("GET", "/v1/leaderboards").json;
  EXPECT_EQ(list["leaderboards"][0]["id"], kBoard);
}

}  // namespace
}  // namespace ll::test
