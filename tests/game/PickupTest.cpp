// Pickups: coins and hearts vanish at every contact that matters; only the weapon's makes a sound, and a
// struck heart gives back one of the upper two lives.
#include <gtest/gtest.h>

#include <ostream>

#include "LivesScene.h"

namespace ll::test {
namespace {

struct Pickup {
  bool heart;
  const char* touches;
  bool soundOff;
  int livesBefore, livesAfter;
  const char* sound;  // "" for none
  friend std::ostream& operator<<(std::ostream& os, const Pickup& c) {
    return os << (c.heart ? "heart" : "coin") << " meets " << c.touches << " with " << c.livesBefore
              << " lives";
  }
};

class Pickups : public ::testing::TestWithParam<Pickup> {};

TEST_P(Pickups, VanishWithTheirSoundAndGift) {
  const Pickup c = GetParam();
  const std::string behaviours = c.heart ? R"({"type":"MoveHeart"},{"type":"DestroyHearts"})"
                                         : R"({"type":"MoveCoins"},{"type":"DestroyCoins"})";
  GameFixture h(livesScene(R"({"name":"Toucher","tag":")" + std::string(c.touches) +
                           R"(","collider":{"size":[4,4,1]}},
    {"name":"Pickup","tag":")" +
                           (c.heart ? "Heart" : "Coin1") +
                           R"(","position":[0,0,3],"collider":{"size":[1,1,1]},"behaviours":[)" + behaviours +
                           "]},"));
  h.load();
  if (c.soundOff) h.prefs().setString("Sound", "No");
  h.frames(1);
  setLives(h, c.livesBefore);
  h.takeSounds();
  h.seconds(0.5);
  EXPECT_FALSE(h.object("Pickup"));
  EXPECT_EQ(h.takeSounds(),
            *c.sound ? std::vector<std::string>{std::string("play:") + c.sound} : std::vector<std::string>{});
  Lifes& lifes = h.get<Lifes>("UICanvas");
  EXPECT_EQ(livesLeft(lifes), c.livesAfter);
  EXPECT_EQ(h.shown("Heart2"), lifes.life2);
  EXPECT_EQ(h.shown("Heart3"), lifes.life3);
  EXPECT_FALSE(h.shown("MinusLife")) << "a pickup shows no image";
}

INSTANTIATE_TEST_SUITE_P(Coins, Pickups,
                         ::testing::Values(Pickup{false, "Weapon", false, 3, 3, "CoinDestroyAudio"},
                                           Pickup{false, "Weapon", true, 3, 3, ""},
                                           Pickup{false, "Player", false, 3, 3, ""},
                                           Pickup{false, "Wall", false, 3, 3, ""}));

INSTANTIATE_TEST_SUITE_P(
    Hearts, Pickups,
    ::testing::Values(
        // The heart's sound ignores the sound switch; with every life there it is simply used up.
        Pickup{true, "Weapon", true, 3, 3, "HeartAudio"}, Pickup{true, "Weapon", false, 1, 2, "HeartAudio"},
        Pickup{true, "Weapon", false, 2, 3, "HeartAudio"}, Pickup{true, "Player", false, 1, 1, ""},
        Pickup{true, "Wall", false, 2, 2, ""}));

}  // namespace
}  // namespace ll::test
