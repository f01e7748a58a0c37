// Score, the x2 spell, coins and the menu counters, on one weapon and the labels it writes.
#include <gtest/gtest.h>

#include <climits>

#include "GameFixture.h"
#include "game/score/CoinCollect.h"
#include "game/score/Score.h"
#include "game/score/x2Multiplier.h"
#include "game/services/GoogleServices.h"
#include "platform/standin/StandInGameServices.h"

namespace ll::test {
namespace {

std::string weaponScene(int multiplier) {
  return R"({"scene":"Game","objects":[
    {"name":"Main Camera","behaviours":[{"type":"GoogleServices"}]},
    {"name":"StartStopGame","behaviours":[{"type":"StartGame","fields":{
      "x2BonusImage":"UI/X2Image","x2BonusTimer":"UI/X2Timer"}}]},
    {"name":"UI","canvas":{},"children":[
      {"name":"Score","text":{"text":"-"}},{"name":"Coins","text":{"text":"-"}},
      {"name":"X2Image","active":false,"image":{}},{"name":"X2Timer","active":false,"text":{"text":""}},
      {"name":"MoneyTextMenu","text":{"text":"?"},"behaviours":[{"type":"MoneyCount"}]},
      {"name":"Best","text":{"text":"?"},"behaviours":[{"type":"HighScoreCount"}]}]},
    {"name":"Weapon","tag":"Weapon","behaviours":[
      {"type":"Score","fields":{"weaponmultiplier":)" +
         std::to_string(multiplier) + R"(}},{"type":"x2Multiplier"},{"type":"CoinCollect"}]},
    {"name":"Log","tag":"Wood1"},{"name":"Rock","tag":"Rock"},{"name":"OtherLog","tag":"Wood2"},
    {"name":"Coin1","tag":"Coin1"},{"name":"Coin3","tag":"Coin3"},{"name":"Coin5","tag":"Coin5"},
    {"name":"X2","tag":"x2Coin"}]})";
}

// Taking the reports empties the list, so score reports skipped by this filter are lost as well. A
// test that needs those has to call takeReports() itself.
std::vector<std::string> achievements(GameFixture& game) {
  std::vector<std::string> ids;
  for (const auto& r : game.host().services().takeReports())
    if (r.kind == "achievement") ids.push_back(r.id);
  return ids;
}

struct ScoreCase {
  const char* name;
  int multiplier;
  std::vector<std::string> touches;
  int expected;
};

TEST(Score, PointsAreTheWeaponMultiplierTimesTheSpell) {
  // A log is worth the weapon's multiplier times 1, or times 2 under the spell. The hammer row
  // gives 2 logs x 3 x 2 = 12; in the third row only the last touch scores, 2 x 2 = 4; the last
  // row adds 1 before the spell and 2 in it.
  const ScoreCase cases[] = {
      {"axe, three logs", 1, {"Log", "Log", "Log"}, 3},
      {"hammer in a spell", 3, {"X2", "Log", "Log"}, 12},
      {"only Wood1 logs score", 2, {"Rock", "OtherLog", "Coin5", "X2", "Log"}, 4},
      {"a log before the spell and one in it", 1, {"Log", "X2", "Log"}, 3},
  };
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case keeps a running spell or an earlier score out of the next one.
    GameFixture game(weaponScene(c.multiplier));
    game.start();
    for (const std::string& t : c.touches) game.touch("Weapon", t);
    EXPECT_EQ(game.get<Score>("Weapon").scorecount, c.expected);
    EXPECT_EQ(game.object("Score").text().text(), std::to_string(c.expected));
    EXPECT_EQ(game.prefs().getInt("CurScore"), c.expected);
  }
}

TEST(Score, FirstContactShowsZeroEvenForACoin) {
  GameFixture game(weaponScene(1));
  game.start();
  // Starting the scene leaves the label's placeholder alone. The coin adds no points, so the "0"
  // comes from the contact itself.
  EXPECT_EQ(game.object("Score").text().text(), "-");
  game.touch("Weapon", "Coin1");
  EXPECT_EQ(game.object("Score").text().text(), "0");
}

TEST(Score, ANewBestIsStoredAndSubmittedAtEveryScoringLog) {
  GameFixture game(weaponScene(1));
  game.prefs().setInt("HighScore", 50);
  game.start();
  game.get<GoogleServices>("Main Camera")
      .InitializeGPS();  // the service takes reports from a signed-in player
  game.frames(1);
  // The next log makes 50, which only ties the stored best. The two after it make 51 and 52, and
  // each of these sends a score report, hence two in all.
  game.get<Score>("Weapon").scorecount = 49;
  game.touch("Weapon", "Log");
  EXPECT_EQ(game.prefs().getInt("HighScore"), 50) << "equal is not a new best";
  game.touch("Weapon", "Log");
  game.touch("Weapon", "Log");
  EXPECT_EQ(game.prefs().getInt("HighScore"), 52);
  auto reports = game.host().services().takeReports();
  // An assertion that stops the test here keeps the indexing below inside the list.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].kind, "score");
  EXPECT_EQ(reports[1].value, 52);
  EXPECT_FALSE(game.logged("Рекорд записан!")) << "the result comes later, not inside the call";
  game.frames(1);
  EXPECT_TRUE(game.logged("Рекорд записан!"));
}

TEST(Score, ScoreAchievementsAtTheirThresholdsOnEveryContact) {
  GameFixture game(weaponScene(1));
  game.start();
  auto& score = game.get<Score>("Weapon");
  // The counter is set by hand, just under the threshold, to spare the test a hundred touches.
  score.scorecount = 98;
  game.touch("Weapon", "Log");  // 99
  EXPECT_TRUE(achievements(game).empty());
  game.touch("Weapon", "Log");  // 100
  // The rock adds nothing, but the score is still 100 at this contact, so the achievement is
  // reported a second time.
  game.touch("Weapon", "Rock");
  EXPECT_EQ(achievements(game),
            (std::vector<std::string>{"achievement-100-in-a-row", "achievement-100-in-a-row"}));
  // From here the lower threshold is met at both contacts, while the upper one joins it only at
  // exactly 10000.
  score.scorecount = 9998;
  game.touch("Weapon", "Log");  // 9999
  EXPECT_EQ(achievements(game), (std::vector<std::string>{"achievement-100-in-a-row"}));
  game.touch("Weapon", "Log");  // 10000
  EXPECT_EQ(achievements(game),
            (std::vector<std::string>{"achievement-100-in-a-row", "achievement-immortal"}));
}

TEST(Score, AScoreAtTheTopOfItsRangeStaysThere) {
  struct Case {
    const char* name;
    // Two different steps can overflow. In the first case INT_MAX - 1 plus 3 passes the limit when
    // added; in the second INT_MAX x 2 passes it already in the product, before it reaches a score
    // of 0.
    int multiplier, before;
    std::vector<std::string> touches;
  } cases[] = {
      {"the sum", 3, INT_MAX - 1, {"Log"}},
      {"the points of one log", INT_MAX, 0, {"X2", "Log"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture game(weaponScene(c.multiplier));
    game.start();
    game.get<Score>("Weapon").scorecount = c.before;
    for (const std::string& t : c.touches) game.touch("Weapon", t);
    EXPECT_EQ(game.get<Score>("Weapon").scorecount, INT_MAX);
  }
}

// With no x2Multiplier on the weapon the spell's factor counts as 1, so the log gives 2 x 1 = 2
// points.
TEST(Score, AWeaponWithoutItsSpellStillScores) {
  GameFixture game(R"({"scene":"Game","objects":[
    {"name":"Score","text":{"text":"-"}},
    {"name":"Weapon","behaviours":[{"type":"Score","fields":{"weaponmultiplier":2}}]},
    {"name":"Log","tag":"Wood1"}]})");
  game.start();
  game.touch("Weapon", "Log");
  EXPECT_EQ(game.get<Score>("Weapon").scorecount, 2);
}

TEST(X2Spell, LastsTwentySecondsAndAFurtherCoinStartsItAgain) {
  GameFixture game(weaponScene(1));
  game.start();
  auto& spell = game.get<x2Multiplier>("Weapon");
  game.touch("Weapon", "X2");
  EXPECT_EQ(spell.x2multiplier, 2);
  EXPECT_TRUE(game.object("X2Image").activeSelf());
  EXPECT_EQ(game.object("X2Timer").text().text(), "") << "the countdown is first written a frame later";
  game.frames(1);
  EXPECT_EQ(game.object("X2Timer").text().text(), "20");
  game.frames(600);  // 10 s
  game.touch("Weapon", "X2");
  // This is 19 s after the second coin but 29 s after the first, so the spell can still run only
  // if the second coin restarted its twenty seconds. The 90 frames below bring it to 20.5 s, past
  // the end.
  game.frames(60 * 19);
  EXPECT_EQ(spell.x2multiplier, 2);
  game.frames(90);
  EXPECT_EQ(spell.x2multiplier, 1);
  EXPECT_FALSE(game.object("X2Image").activeSelf());
  EXPECT_FALSE(game.object("X2Timer").activeSelf());
}

TEST(Coins, EachTagPaysItsValueAndPersistsAtOnce) {
  GameFixture game(weaponScene(1));
  game.prefs().setInt("Money", 100);
  game.start();
  for (const char* t : {"Coin1", "Coin3", "Coin5", "X2", "Log"}) game.touch("Weapon", t);
  // The five touches pay 12 together. "Money" is the lasting balance, 100 + 12, while "CurMoney"
  // and the label count this game's coins alone.
  EXPECT_EQ(game.prefs().getInt("Money"), 112);
  EXPECT_EQ(game.prefs().getInt("CurMoney"), 12);
  EXPECT_EQ(game.object("Coins").text().text(), "12");
}

TEST(Coins, TheCollectorAchievementFromTenThousandOnEveryContact) {
  GameFixture game(weaponScene(1));
  // Just short of ten thousand, so a single coin is enough to earn the achievement.
  game.prefs().setInt("Money", 9998);
  game.start();
  game.touch("Weapon", "Coin1");
  EXPECT_EQ(achievements(game), (std::vector<std::string>{"achievement-collector"}));
  game.touch("Weapon", "Rock");
  EXPECT_EQ(achievements(game), (std::vector<std::string>{"achievement-collector"}));
}

TEST(Coins, ABalanceNearTheLimitDoesNotWrap) {
  GameFixture game(weaponScene(1));
  // Only 3 can still be added before the limit, so a larger payment has to stop at INT_MAX.
  game.prefs().setInt("Money", INT_MAX - 3);
  game.start();
  game.touch("Weapon", "Coin5");
  EXPECT_EQ(game.prefs().getInt("Money"), INT_MAX);
}

// Nothing is stored beforehand, so both counters must read a missing value as 0. The "?" in the
// scene shows that they really wrote their labels.
TEST(MenuCounters, AFirstLaunchShowsZeros) {
  GameFixture game(weaponScene(1));
  game.start();
  EXPECT_EQ(game.object("MoneyTextMenu").text().text(), "0");
  EXPECT_EQ(game.object("Best").text().text(), "HIGHSCORE: 0");
}

}  // namespace
}  // namespace ll::test
