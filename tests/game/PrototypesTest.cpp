// The five prototype behaviours, each on its own object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GameFixture.h"
#include "game/prototypes/PlatformLiftTest.h"
#include "game/prototypes/PlayerJumpTest.h"

namespace ll::test {
namespace {

// Puts the prototypes side by side in one scene, where each test taps or watches its own object
// and advances the game by frames. The door and the jumper answer taps by setting animator flags,
// the platform follows the play clock, and the spinner and slime move a fixed amount per frame.
// The fixture starts the scene before each test, and that already runs one frame, which counts in
// the per-frame sums. The jumper stands ten units aside with the ground below it, away from the
// door and the platform.
const char* kPrototypeScene = R"({"scene":"Prototypes",
  "clips":{"Still":{"length":1}},
  "controllers":{"Door":{"entry":"Closed","flags":["open"],"states":{"Closed":"Still"}},
                 "Jumper":{"entry":"Idle","flags":["jump","land"],"states":{"Idle":"Still"}}},
  "objects":[
  {"name":"Door","collider":{"size":[1,1,1]},"animator":{"controller":"Door"},"behaviours":[{"type":"OpenAnimTest"}]},
  {"name":"Platform","position":[0,3,0],"behaviours":[{"type":"PlatformLiftTest"}]},
  {"name":"Jumper","position":[10,2,0],"collider":{"size":[1,1,1]},"body":{"mass":1},"animator":{"controller":"Jumper"},
   "behaviours":[{"type":"PlayerJumpTest"}]},
  {"name":"Ground","position":[10,0,0],"collider":{"size":[10,1,10]}},
  {"name":"Spinner","behaviours":[{"type":"RotateScript"}]},
  {"name":"Slime","behaviours":[{"type":"SlimeMoveTest"}]}]})";

class Prototypes : public ::testing::Test {
 protected:
  void SetUp() override { game.start(); }
  GameFixture game{kPrototypeScene};
};

TEST_F(Prototypes, EachTapFlipsTheDoor) {
  Object door = game.object("Door");
  game.engine().tap(door.id());
  EXPECT_TRUE(door.animator().getBool("open"));
  game.engine().tap(door.id());
  EXPECT_FALSE(door.animator().getBool("open"));
}

TEST_F(Prototypes, ThePlatformFollowsThePlayClockAndStopsWithIt) {
  Object platform = game.object("Platform");
  auto& lift = game.get<PlatformLiftTest>("Platform");
  game.frames(30);
  // Read after the frames have run, so it is the same clock value the last update used.
  const float t = game.engine().playTime();
  // The sine is halved and raised by 0.5, so the platform moves between its starting height of 3
  // and 4 and never below its start.
  EXPECT_NEAR(platform.position().y, 3 + std::sin(t) * 0.5f + 0.5f, 1e-5);
  // The height is worked out from this fixed start each time. If it moved along with the platform,
  // the offsets would add up.
  EXPECT_FLOAT_EQ(lift.startPos.y, 3);
  game.engine().setTimeScale(0);
  const float y = platform.position().y;
  game.frames(60);
  EXPECT_FLOAT_EQ(platform.position().y, y);
}

TEST_F(Prototypes, TheJumperJumpsOnceAndMayJumpAgainAQuarterSecondAfterLanding) {
  Object jumper = game.object("Jumper");
  auto& jump = game.get<PlayerJumpTest>("Jumper");
  game.frames(30);  // settle on the ground
  const float rest = jumper.position().y;
  game.engine().tap(jumper.id());
  EXPECT_TRUE(jump.jump);
  EXPECT_TRUE(jumper.animator().getBool("jump"));
  // No frame has run since the first tap, so if both were accepted their pushes would add up in
  // the same step. Twice the speed means four times the height.
  game.engine().tap(jumper.id());  // in the air: nothing
  game.frames(3);
  EXPECT_GT(jumper.position().y, rest) << "the force lifted it";
  // One push of 200 for one step lifts a unit mass about a quarter unit; a second would lift it four times as
  // high.
  float peak = 0;
  int frames = 0;
  // The limit of 600 frames, ten seconds, keeps a jumper that never lands from hanging the test.
  while (!jumper.animator().getBool("land") && frames < 600) {
    game.frames(1), ++frames;
    peak = std::max(peak, jumper.position().y - rest);
  }
  ASSERT_LT(frames, 600) << "it came down";
  // Half a unit lies between the quarter unit of a single push and the full unit of a double one.
  EXPECT_LT(peak, 0.5f) << "the tap in the air pushed again";
  // At 60 frames a second 13 frames are about 0.22 seconds and 16 are about 0.27, one on each side
  // of the quarter second.
  game.frames(13);
  EXPECT_TRUE(jump.jump) << "not ready before a quarter second has passed";
  game.frames(3);
  EXPECT_FALSE(jump.jump);
}

TEST_F(Prototypes, SpinAndCreepArePerFrameWhateverTheFrameTime) {
  Object spinner = game.object("Spinner"), slime = game.object("Slime");
  // Frame times differ by a factor of 100, so a turn scaled by time would not match the plain
  // count of frames.
  for (int i = 0; i < 10; ++i) game.engine().frame(i % 2 ? 0.1 : 0.001);
  // The first frame of the scene already turned them once.
  EXPECT_NEAR(spinner.eulerAngles().y, 55, 1e-3);
  // Eleven frames at 1.5 degrees each. The spinner above turns 5 degrees a frame, which gives 55.
  EXPECT_NEAR(slime.eulerAngles().y, 16.5, 1e-3);
  game.frames(229);  // 240 frames in all: one whole turn of the circle
  // The slime steps forward and turns 1.5 degrees each frame, so after 240 frames it has turned
  // 360 degrees and its path closes where it began.
  EXPECT_NEAR(slime.position().x, 0, 0.05);
  EXPECT_NEAR(slime.position().z, 0, 0.05);
}

}  // namespace
}  // namespace ll::test
