// Lives: the order lives are taken in, the heart update with the life-lost flash, the hand-over to the
// death of the shown character, immortality, the extra life and their balance edges.
#include <gtest/gtest.h>

#include <ostream>

#include "LivesScene.h"
#include "game/flow/GameLost.h"

namespace ll::test {
namespace {

// Drives one started scene by calling loseLife directly or a bonus operation by name, then
// advancing simulated time and reading the results back. The three life flags and the three heart
// images are read separately because they may disagree: buying immortality changes the flags
// without redrawing the hearts. Coins are kept in the "Money" preference, so a test sets the
// balance before calling a bonus. BonusBalance does not use this fixture and builds its own scene
// for each row of its table.
class LivesTest : public ::testing::Test {
 protected:
  LivesTest() : h(livesScene()) { h.start(); }
  Lifes& lifes() { return h.get<Lifes>("UICanvas"); }
  void bonus(const char* op) { h.call("UICanvas", "Lifes", op); }
  std::vector<bool> flags() { return {lifes().life1, lifes().life2, lifes().life3}; }
  std::vector<bool> hearts() { return {h.shown("Heart1"), h.shown("Heart2"), h.shown("Heart3")}; }
  GameFixture h;
};

TEST_F(LivesTest, AGameStartsWithThreeLivesAndEveryImageHidden) {
  EXPECT_EQ(flags(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(hearts(), (std::vector<bool>{true, true, true}));
  for (const char* hidden : {"MinusLife", "Immortal", "ImmortalTimer", "PlusLife", "NoMoney", "LostCanvas"})
    EXPECT_FALSE(h.shown(hidden)) << hidden;
  EXPECT_FALSE(lifes().immortality);
}

TEST_F(LivesTest, HitsTakeTheHighestLifeFirstAndFlashEachLoss) {
  // Entries stand for life1, life2 and life3 in that order. Only two hits are listed because the
  // third ends the game and takes a different path.
  const std::vector<std::vector<bool>> after = {{true, true, false}, {true, false, false}};
  for (const auto& expected : after) {
    lifes().loseLife();
    EXPECT_EQ(flags(), expected);
    EXPECT_EQ(hearts(), expected);
    EXPECT_TRUE(h.shown("MinusLife")) << "the life-lost image plays";
    EXPECT_TRUE(h.shown("LaneButtons"));
    // The flash must be over before the next turn of the loop, otherwise the image seen after the
    // second hit could be left over from the first.
    h.seconds(0.6);
    EXPECT_FALSE(h.shown("MinusLife")) << "and hides itself at its end";
  }
}

TEST_F(LivesTest, TheLastLifeHandsOverToTheShownCharactersDeathOnce) {
  setLives(h, 1);
  lifes().loseLife();
  EXPECT_EQ(flags(), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(h.shown("Heart1"));
  EXPECT_FALSE(h.shown("LaneButtons"));
  EXPECT_EQ(h.get<GameLost>("Duck").i, 1);
  EXPECT_EQ(h.get<GameLost>("Cat").i, 0) << "the hidden character takes no part";
  EXPECT_TRUE(h.triggerPending("Duck", "Death"));
  // A trigger stays pending until the animator runs, so one frame both uses it up and moves the
  // Duck into its death state.
  h.frames(1);
  EXPECT_EQ(h.state("Duck"), "Die");

  lifes().loseLife();  // a second hit during the death animation
  // The frame above used up the first trigger, so a pending one here could only come from the
  // second hit.
  EXPECT_FALSE(h.triggerPending("Duck", "Death")) << "the death starts once";
  EXPECT_FALSE(h.shown("LostCanvas"));
}

TEST_F(LivesTest, TheEndOfTheDeathShowsTheGamesFiguresAndFreezesPlay) {
  // These two keys hold the figures of the current game, which the game-over labels show. The
  // overall coin balance under "Money" is a separate key.
  h.prefs().setInt("CurMoney", 12);
  h.prefs().setInt("CurScore", 30);
  setLives(h, 1);
  lifes().loseLife();
  // The checks at 0.9 and 1.1 seconds bracket the end of the death animation, so the screen may
  // appear neither early nor late.
  h.seconds(0.9);
  EXPECT_FALSE(h.shown("LostCanvas"));
  h.seconds(0.2);
  EXPECT_TRUE(h.shown("LostCanvas"));
  EXPECT_TRUE(h.shown("x2CoinsForAds"));
  EXPECT_EQ(h.object("CoinsLost").text().text(), "12");
  EXPECT_EQ(h.object("ScoreLost").text().text(), "30");
  EXPECT_EQ(h.engine().timeScale(), 0);
  EXPECT_EQ(h.get<GameLost>("Duck").i, 0);
}

TEST_F(LivesTest, AGameWithoutCoinsShowsZero) {
  // The test stores no "CurMoney", so the label has to show a zero for a game in which no coin was
  // collected.
  setLives(h, 1);
  lifes().loseLife();
  h.seconds(1.1);
  EXPECT_EQ(h.object("CoinsLost").text().text(), "0");
}

TEST_F(LivesTest, ImmortalityRestoresEveryFlagButLeavesHiddenHeartsHidden) {
  // Exactly the price of immortality, so the purchase leaves 0.
  h.prefs().setInt("Money", 500);
  setLives(h, 1);
  bonus("OnImmortalityActive");
  EXPECT_EQ(h.prefs().getInt("Money"), 0);
  EXPECT_TRUE(lifes().immortality);
  EXPECT_TRUE(h.shown("Immortal"));
  EXPECT_EQ(h.object("ImmortalTimer").text().text(), "15");

  lifes().loseLife();
  EXPECT_EQ(flags(), (std::vector<bool>{true, true, true}));
  // The purchase set all three flags but did not redraw the hearts, and a hit during immortality
  // does not redraw them either, so only Heart1 is visible although three lives are there.
  EXPECT_EQ(hearts(), (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(h.shown("MinusLife"));
  EXPECT_TRUE(h.shown("LaneButtons"));

  h.seconds(15.1);
  EXPECT_FALSE(lifes().immortality);
  EXPECT_FALSE(h.shown("Immortal"));
  EXPECT_FALSE(h.shown("ImmortalTimer"));
  lifes().loseLife();
  EXPECT_EQ(flags(), (std::vector<bool>{true, true, false}));
  // The first hit after immortality takes the third life and redraws every heart from the flags.
  // That is why Heart2 comes back on a loss: the hearts go from one shown to two.
  EXPECT_EQ(hearts(), (std::vector<bool>{true, true, false}));
}

TEST_F(LivesTest, ImmortalityKeepsAFullSetOfLivesUntouched) {
  h.prefs().setInt("Money", 600);
  bonus("OnImmortalityActive");
  lifes().loseLife();
  lifes().loseLife();
  EXPECT_EQ(flags(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(hearts(), (std::vector<bool>{true, true, true}));
  // 600 less the price of 500. The two hits change neither the lives nor the balance.
  EXPECT_EQ(h.prefs().getInt("Money"), 100);
}

TEST_F(LivesTest, TheImmortalityLabelCountsDownInWholeSeconds) {
  h.prefs().setInt("Money", 500);
  bonus("OnImmortalityActive");
  h.seconds(1);
  EXPECT_EQ(h.object("ImmortalTimer").text().text(), "14");
  h.seconds(4.4);  // 9.6 left
  // The label rounds to the nearest second: 9.6 reads 10, where cutting off the fraction would
  // give 9, and 0.1 reads 0, where rounding up would give 1.
  EXPECT_EQ(h.object("ImmortalTimer").text().text(), "10");
  h.seconds(9.5);  // 0.1 left
  EXPECT_EQ(h.object("ImmortalTimer").text().text(), "0");
}

TEST_F(LivesTest, ACountdownJustPastZeroReadsZero) {
  h.prefs().setInt("Money", 500);
  bonus("OnImmortalityActive");
  lifes().timer = 0.001f;  // as float steps may leave it just before the end hides the label
  // One frame is longer than the millisecond left, so the timer drops below zero while the label
  // can still be written. A small negative value printed without decimals can come out as "-0",
  // which the label must not show.
  h.frames(2);
  EXPECT_LT(lifes().timer, 0);
  EXPECT_EQ(h.object("ImmortalTimer").text().text(), "0");
}

TEST_F(LivesTest, ImmortalityWhileItRunsDoesNothingAtAll) {
  h.prefs().setInt("Money", 500);
  bonus("OnImmortalityActive");
  h.seconds(5);
  bonus("OnImmortalityActive");  // the balance is now 0
  // With a balance of 0 a normal attempt would raise the notice, so its absence shows that a
  // running immortality is checked before the balance.
  EXPECT_FALSE(h.shown("NoMoney"));
  EXPECT_EQ(h.prefs().getInt("Money"), 0);
  // 5 and 10.1 seconds make 15.1 since the purchase. Had the second call restarted the 15 seconds,
  // immortality would still be on here.
  h.seconds(10.1);
  EXPECT_FALSE(lifes().immortality) << "the first purchase still ends on time";
}

struct BonusCase {
  const char* op;
  int balance;
  int lives;
  int balanceAfter;
  int livesAfter;
  bool notice;
  // Lets a failing row be named in readable words, since GoogleTest would otherwise print the raw
  // bytes of the struct.
  friend std::ostream& operator<<(std::ostream& os, const BonusCase& c) {
    return os << c.op << " with " << c.balance << " coins and " << c.lives << " lives";
  }
};

class BonusBalance : public ::testing::TestWithParam<BonusCase> {};

TEST_P(BonusBalance, SpendsOnlyWhenTheBalanceCoversThePrice) {
  const BonusCase c = GetParam();
  GameFixture h(livesScene());
  h.load();
  h.frames(1);
  // Balance and lives are set after the first frame, once the scene has been loaded and run, so
  // that start-up does not come between them and the call.
  h.prefs().setInt("Money", c.balance);
  setLives(h, c.lives);
  h.call("UICanvas", "Lifes", c.op);
  Lifes& lifes = h.get<Lifes>("UICanvas");
  EXPECT_EQ(h.prefs().getInt("Money"), c.balanceAfter);
  EXPECT_EQ(livesLeft(lifes), c.livesAfter);
  EXPECT_EQ(h.shown("NoMoney"), c.notice);
  // A purchase is recognised by the money spent. For 200 coins with three lives the balance stays
  // 200, so this is false and the extra-life image must stay hidden.
  const bool bought = c.balanceAfter != c.balance;
  EXPECT_EQ(std::string(c.op) == "OnPlusLifeBonus" && bought, h.shown("PlusLife"));
  EXPECT_EQ(std::string(c.op) == "OnImmortalityActive" && bought, lifes.immortality);
  // Long enough for both the notice and the extra-life image to hide themselves. Immortality lasts
  // longer and is not checked again.
  h.seconds(2.1);
  EXPECT_FALSE(h.shown("NoMoney"));
  EXPECT_FALSE(h.shown("PlusLife"));
}

// The rows sit on both sides of each price: 199 and 200 for a life, 499 and 500 for immortality.
// With three lives, 150 coins still raise the notice while 200 do not, so the balance is checked
// before the lives.
INSTANTIATE_TEST_SUITE_P(, BonusBalance,
                         ::testing::Values(BonusCase{"OnPlusLifeBonus", 199, 2, 199, 2, true},
                                           BonusCase{"OnPlusLifeBonus", 200, 2, 0, 3, false},
                                           BonusCase{"OnPlusLifeBonus", 450, 1, 250, 2, false},
                                           // With every life there, nothing is charged.
                                           BonusCase{"OnPlusLifeBonus", 200, 3, 200, 3, false},
                                           BonusCase{"OnPlusLifeBonus", 150, 3, 150, 3, true},
                                           BonusCase{"OnImmortalityActive", 499, 3, 499, 3, true},
                                           BonusCase{"OnImmortalityActive", 500, 3, 0, 3, false}));

TEST_F(LivesTest, ExtraLivesRestoreTheSecondLifeThenTheThird) {
  // Pays for exactly two lives at 200 each, so the balance ends at 0 after both are restored.
  h.prefs().setInt("Money", 400);
  setLives(h, 1);
  bonus("OnPlusLifeBonus");
  EXPECT_EQ(flags(), (std::vector<bool>{true, true, false}));
  EXPECT_TRUE(h.shown("Heart2"));
  bonus("OnPlusLifeBonus");
  EXPECT_EQ(flags(), (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(h.shown("Heart3"));
  EXPECT_EQ(h.prefs().getInt("Money"), 0);
}

// The death animation still runs after the last life, but the game is over: no bonus is for sale.
TEST_F(LivesTest, AfterTheLastLifeTheBonusesNeitherShowNorCharge) {
  // Enough for either bonus, so a refusal below cannot be put down to the balance.
  h.prefs().setInt("Money", 1000);
  setLives(h, 1);
  lifes().loseLife();
  EXPECT_FALSE(h.shown("Bonuses"));
  for (const char* op : {"OnPlusLifeBonus", "OnImmortalityActive"}) {
    // The panel is already hidden, but the operation is called directly to show that it refuses by
    // itself and does not rely on its button being out of reach.
    bonus(op);
    EXPECT_EQ(h.prefs().getInt("Money"), 1000) << op;
  }
  EXPECT_EQ(flags(), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(lifes().immortality);
  for (const char* hidden : {"Heart2", "PlusLife", "Immortal", "NoMoney"})
    EXPECT_FALSE(h.shown(hidden)) << hidden;
  h.seconds(1.1);
  EXPECT_TRUE(h.shown("LostCanvas"));
}

TEST_F(LivesTest, TheFirstOfSeveralNoticeHidesHidesTheNotice) {
  // No coins were set, so each call raises the notice.
  bonus("OnPlusLifeBonus");
  h.seconds(1);
  bonus("OnPlusLifeBonus");
  // This is 2.05 seconds after the first call and 1.05 after the second. The hide scheduled by the
  // first call is not cancelled, so the notice goes now and does not stay for a full two seconds
  // after the second.
  h.seconds(1.05);
  EXPECT_FALSE(h.shown("NoMoney"));
}

TEST_F(LivesTest, APauseHoldsTheBonusTimers) {
  h.prefs().setInt("Money", 500);
  bonus("OnImmortalityActive");
  h.seconds(10);
  h.engine().setTimeScale(0);
  // Thirty seconds would end immortality twice over if the timers followed real time. With the
  // time scale at 0 the label stays at 15 - 10 = 5, and play then needs only the remaining five
  // seconds.
  h.seconds(30);
  EXPECT_TRUE(lifes().immortality);
  EXPECT_EQ(h.object("ImmortalTimer").text().text(), "5");
  h.engine().setTimeScale(1);
  h.seconds(5.1);
  EXPECT_FALSE(lifes().immortality);
}

}  // namespace
}  // namespace ll::test
