// The lane buttons' moves and strikes, and the lane zones that count what enters them.
#include <gtest/gtest.h>

#include <ostream>

#include "GameFixture.h"
#include "game/player/Trigger2.h"

namespace ll::test {
namespace {

// Two characters with one PlayerCntrl each on every button, as the game binds them; only Duck is shown.
std::string laneScene(float duckX) {
  std::string characterAnimator = R"("animator":{"controller":"Strike"})";
  // std::to_string writes six decimals, so 12.07f goes into the scene as 12.070000, close enough
  // for the float comparisons in the tests.
  auto character = [&](const std::string& name, bool active, float x) {
    return R"({"name":")" + name + R"(","active":)" + (active ? "true" : "false") + R"(,"position":[)" +
           std::to_string(x) + ",31.13969,-26.88]," + characterAnimator + "}";
  };
  // One press calls the same operation on both controllers, so a test can tell whether the hidden
  // character's one stays out of it.
  auto button = [](const std::string& name, const std::string& op) {
    return R"({"name":")" + name + R"(","canvas":{},"button":{"onPress":[
      {"target":"DuckCntrl","behaviour":"PlayerCntrl","op":")" +
           op + R"("},
      {"target":"MoleCntrl","behaviour":"PlayerCntrl","op":")" +
           op + R"("}]}})";
  };
  // Punch leads to Swing from any state, and the end of the 0.3 s clip leads back to Idle. One
  // frame of 1/60 s after a press, the animator is therefore still in Swing.
  return std::string(R"({"scene":"T",)") + kSounds + R"(,
    "clips":{"Still":{"length":1,"loop":true},"Swing":{"length":0.3}},
    "controllers":{"Strike":{"entry":"Idle","triggers":["Punch"],"states":{"Idle":"Still","Swing":"Swing"},
      "transitions":[{"from":"any","to":"Swing","trigger":"Punch"},{"from":"Swing","to":"Idle","onEnd":true}]}},
    "objects":[)" +
         audioSource("PunchAudio") + "," + character("Duck", true, duckX) + "," +
         character("Mole", false, -2.05f) + R"(,
      {"name":"DuckCntrl","behaviours":[{"type":"PlayerCntrl","fields":{"character":"Duck","animCntrl":"Duck"}}]},
      {"name":"MoleCntrl","behaviours":[{"type":"PlayerCntrl","fields":{"character":"Mole","animCntrl":"Mole"}}]},
      )" +
         button("Left", "cntrl1") + "," + button("Middle", "cntrl2") + "," + button("Right", "cntrl3") + "]}";
}

struct LaneCase {
  float from;
  const char* button;
  float to;
  // Gives a failing case a readable name, such as "Left from x -2.05".
  friend std::ostream& operator<<(std::ostream& os, const LaneCase& c) {
    return os << c.button << " from x " << c.from;
  }
};

class LaneButtons : public ::testing::TestWithParam<LaneCase> {};

TEST_P(LaneButtons, MoveIntoTheirLaneFromTheOthersAndAlwaysStrike) {
  const LaneCase c = GetParam();
  GameFixture h(laneScene(c.from));
  h.load();
  h.prefs().setString("Sound", "No");  // the strike sound ignores the switch
  h.frames(1);
  h.press(c.button);
  EXPECT_FLOAT_EQ(h.position("Duck").x, c.to);
  // Only x may change: height and depth must keep the values the scene gave them.
  EXPECT_FLOAT_EQ(h.position("Duck").y, 31.13969f);
  EXPECT_FLOAT_EQ(h.position("Duck").z, -26.88f);
  EXPECT_EQ(h.takeSounds(), std::vector<std::string>{"play:PunchAudio"})
      << "one sound: the hidden Mole's press is ignored";
  // The trigger has to be checked before the next frame, which consumes it and enters Swing.
  EXPECT_TRUE(h.triggerPending("Duck", "Punch"));
  EXPECT_FALSE(h.triggerPending("Mole", "Punch"));
  h.frames(1);
  EXPECT_EQ(h.state("Duck"), "Swing");
}

// The first nine cases pair each lane (left -17.54, middle -2.05, right 12.07) with each button.
// Pressing the button of the lane the character already stands in leaves x alone, yet the strike
// is still expected.
INSTANTIATE_TEST_SUITE_P(
    , LaneButtons,
    ::testing::Values(LaneCase{-2.05f, "Left", -17.54f}, LaneCase{-2.05f, "Right", 12.07f},
                      LaneCase{-2.05f, "Middle", -2.05f}, LaneCase{-17.54f, "Middle", -2.05f},
                      LaneCase{-17.54f, "Right", 12.07f}, LaneCase{-17.54f, "Left", -17.54f},
                      LaneCase{12.07f, "Left", -17.54f}, LaneCase{12.07f, "Middle", -2.05f},
                      LaneCase{12.07f, "Right", 12.07f},
                      // The bounds are strict: at exactly -10 neither left nor middle moves.
                      LaneCase{-10, "Left", -10}, LaneCase{-10, "Middle", -10},
                      LaneCase{-10, "Right", 12.07f}));

TEST(LaneButtonsMole, StandsHigherInEveryLane) {
  GameFixture h(laneScene(-2.05f));
  h.load();
  // Swapping the characters before the first frame makes Mole the one that answers the buttons.
  h.engine().setActive(h.object("Duck").id(), false);
  h.engine().setActive(h.object("Mole").id(), true);
  h.frames(1);
  // Mole starts in the middle lane, so this order makes every press a real change of lane. With
  // Middle first, that press would find it already there.
  for (const char* button : {"Left", "Right", "Middle"}) {
    h.press(button);
    EXPECT_FLOAT_EQ(h.position("Mole").y, 38.01f) << button;
  }
  EXPECT_FLOAT_EQ(h.position("Duck").x, -2.05f) << "the hidden character stays put";
}

TEST(LaneButtonsHidden, AHiddenCharacterIgnoresPressesSilently) {
  GameFixture h(laneScene(-2.05f));
  h.load();
  h.engine().setActive(h.object("Duck").id(), false);
  h.frames(1);
  // Mole is hidden in the scene as well, so neither controller may answer and the sound list must
  // be empty.
  h.press("Left");
  EXPECT_TRUE(h.takeSounds().empty());
  EXPECT_FLOAT_EQ(h.position("Duck").x, -2.05f);
  EXPECT_FALSE(h.triggerPending("Duck", "Punch"));
}

// Three rocks pass one after the other through the middle zone: the second one to enter while the first
// is still inside is removed, the third stays, and the first one's exit frees the zone.
TEST(LaneZone, TheSecondEntryBeforeAnExitIsRemovedAndAnyExitFreesTheZone) {
  // A rock is 1 deep and the zone reaches from z -5 to 5, so they touch once the rock's centre
  // drops below 5.5. At speed 10 that takes First 0.05 s, Second 0.2 s and Third 0.35 s.
  auto rock = [](const std::string& name, float z) {
    return R"({"name":")" + name + R"(","tag":"Rock1","position":[0,0,)" + std::to_string(z) +
           R"(],"collider":{"size":[1,1,1]},"behaviours":[{"type":"MoveRocks","fields":{"speed":10}}]})";
  };
  GameFixture h(R"({"scene":"T","objects":[
    {"name":"Zone","collider":{"size":[4,4,10],"trigger":true},"behaviours":[{"type":"Trigger2"}]},)" +
                rock("First", 6) + "," + rock("Second", 7.5f) + "," + rock("Third", 9) + "]}");
  h.load();
  Trigger2& zone = h.get<Trigger2>("Zone");
  EXPECT_FALSE(zone.t2);
  // Six frames bring First from 6 to 5, inside the zone, while Second is still outside at 6.5.
  h.seconds(0.1);
  EXPECT_TRUE(zone.t2);
  EXPECT_EQ(zone.ti2, 1);
  // At 0.25 s in all, Second has come from 7.5 to 5 and entered while First is at 3.5.
  h.seconds(0.15);
  EXPECT_EQ(zone.ti2, 2);
  EXPECT_FALSE(h.object("Second")) << "the second entry is removed at once";
  // At 0.4 s Third reaches 5 and First is at 2, so no exit has happened yet and the count goes on
  // to 3.
  h.seconds(0.15);
  EXPECT_EQ(zone.ti2, 3);
  EXPECT_TRUE(h.object("Third")) << "a third entry stays";
  h.seconds(0.8);  // the first rock leaves the zone; the third is still inside
  // The exit sets the count to zero instead of lowering it by one: it goes from 3 to 0 although
  // Third is still inside.
  EXPECT_EQ(zone.ti2, 0);
  EXPECT_FALSE(zone.t2);
  // After 1.2 s First is at -6, past the -5.5 where contact ends, and Third is at -3. The reset
  // therefore came from First's exit alone.
  EXPECT_GT(h.position("Third").z, -5.0f);
}

}  // namespace
}  // namespace ll::test
