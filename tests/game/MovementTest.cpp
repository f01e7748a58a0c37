// The four movers: coins and hearts spin and travel each frame, rocks and logs each physics step, logs
// sink past the sinking line, all of them go at the wall; and the unbound IncreaseSpeed.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/lane/MoveCoins.h"
#include "game/lane/MoveHeart.h"
#include "game/lane/MoveRocks.h"
#include "game/lane/MoveWoods.h"

namespace ll::test {
namespace {

// Each test builds a small JSON scene from such object entries, loads it, lets simulated time pass
// and compares positions and angles with values worked out from speed and time. The text in
// `parts` is pasted in unchanged before the behaviours, so it must end with its own comma when
// given. Movement runs towards negative z, which is why distances are subtracted from the starting
// z. The last test calls IncreaseSpeed by name and does not move time on.
std::string mover(const std::string& name, const std::string& behaviour, Vec3 at,
                  const std::string& parts = "") {
  return R"({"name":")" + name + R"(","position":[)" + std::to_string(at.x) + "," + std::to_string(at.y) +
         "," + std::to_string(at.z) + "]," + parts + R"("behaviours":[)" + behaviour + "]}";
}

TEST(Movement, CoinsAndHeartsSpinOnceIn3Point6SecondsAndKeepTheirLane) {
  GameFixture h(R"({"scene":"T","objects":[)" +
                mover("Coin", R"({"type":"MoveCoins","fields":{"speed":10}})", {5, 36, 41.18f}) + "," +
                mover("Heart", R"({"type":"MoveHeart","fields":{"speedt":5}})", {-5, 34.87f, 41.18f}) + "]}");
  h.load();
  // A full turn in 3.6 seconds is 100 degrees per second, so 0.9 seconds give 90.
  h.seconds(0.9);
  EXPECT_NEAR(h.object("Coin").eulerAngles().y, 90, 0.05);
  EXPECT_NEAR(h.object("Heart").eulerAngles().y, 90, 0.05);
  h.seconds(2.7);
  for (const char* name : {"Coin", "Heart"}) {
    const float y = h.object(name).eulerAngles().y;
    // After a full turn the angle may read just under 360 or just over 0. Taking 360 off the upper
    // half turns 359.98 into -0.02, so both count as near zero.
    EXPECT_NEAR(y > 180 ? y - 360 : y, 0, 0.05) << name << " has turned once";
  }
  EXPECT_NEAR(h.position("Coin").x, 5, 1e-4);
  EXPECT_NEAR(h.position("Coin").y, 36, 1e-4);
  // 10 units per second for 3.6 seconds make 36. The unchanged x shows that travel follows the
  // lane and not the direction the spinning object faces.
  EXPECT_NEAR(h.position("Coin").z, 41.18 - 36, 1e-3);
  EXPECT_NEAR(h.position("Heart").x, -5, 1e-4);
  EXPECT_NEAR(h.position("Heart").z, 41.18 - 18, 1e-3) << "a heart travels at speedt";
}

TEST(Movement, ALogSinksOnlyPastTheSinkingLine) {
  GameFixture h(R"({"scene":"T","objects":[)" +
                mover("Log", R"({"type":"MoveWoods","fields":{"speed":13.7}})", {-0.85f, 34.4f, 41.18f}) +
                "]}");
  h.load();
  // From the spawn line to z = -21.7 takes 62.88 / 13.7 = 4.59 s.
  h.seconds(4.55);
  // At 4.55 seconds the log is at z = 41.18 - 62.34 = -21.16, just short of the line, so its
  // height must be untouched.
  EXPECT_FLOAT_EQ(h.position("Log").y, 34.4f);
  h.seconds(1.05);
  const Vec3 at = h.position("Log");
  EXPECT_NEAR(at.z, 41.18 - 13.7 * 5.6, 0.01) << "it keeps travelling along the lane";
  // About 1.01 seconds past the line give a drop of roughly 4.04. The tolerance is wider than for
  // z because sinking starts on a whole physics step, not at the exact moment of crossing.
  EXPECT_NEAR(at.y, 34.4 - 4 * (5.6 - 4.59), 0.1) << "and drops at 4 units per second";
}

TEST(Movement, RocksTravelAtTheirSpeedAndNothingMovesWhilePaused) {
  GameFixture h(R"({"scene":"T","objects":[)" +
                mover("Rock", R"({"type":"MoveRocks","fields":{"speed":20}})", {13.62f, 34.87f, 41.18f}) +
                "," + mover("Coin", R"({"type":"MoveCoins"})", {0, 36, 41.18f}) + "]}");
  h.load();
  h.seconds(1);
  EXPECT_NEAR(h.position("Rock").z, 21.18, 1e-3);
  // Taken just before the pause and compared exactly, so that even one further step of either
  // kind, per frame or physics, would show.
  const Vec3 rock = h.position("Rock"), coin = h.position("Coin");
  const Vec3 turn = h.object("Coin").eulerAngles();
  h.engine().setTimeScale(0);
  h.seconds(5);
  EXPECT_EQ(h.position("Rock"), rock);
  EXPECT_EQ(h.position("Coin"), coin);
  EXPECT_EQ(h.object("Coin").eulerAngles(), turn);
}

TEST(Movement, EveryMoverGoesAtTheWallAndOnlyThere) {
  for (const char* kind : {"MoveCoins", "MoveHeart", "MoveRocks", "MoveWoods"}) {
    SCOPED_TRACE(kind);
    const std::string behaviour = R"({"type":")" + std::string(kind) + R"("})";
    // The trailing comma is needed because this text goes directly before the behaviours entry.
    const std::string box = R"("collider":{"size":[1,1,1]},)";
    // Both targets have the same size and distance, and only the tag differs. Their near face is
    // at z = -2.5 and a mover reaches half a unit ahead, so contact comes after two units. The
    // pairs stand 20 apart in x, so neither mover can touch the other's target.
    GameFixture h(R"({"scene":"T","objects":[
      {"name":"Wall","tag":"Wall","position":[0,0,-3],"collider":{"size":[10,10,1]}},
      {"name":"Floor","tag":"Floor","position":[20,0,-3],"collider":{"size":[10,10,1]}},)" +
                  mover("ToWall", behaviour, {0, 0, 0}, box) + "," +
                  mover("ToFloor", behaviour, {20, 0, 0}, box) + "]}");
    h.load();
    h.seconds(1);
    EXPECT_FALSE(h.object("ToWall"));
    EXPECT_TRUE(h.object("ToFloor")) << "other tags are left to the object's contact behaviour";
  }
}

struct Raise {
  float before, after;
};

TEST(Movement, IncreaseSpeedRaisesUpTo20AndRecordsTheSpeed) {
  // The limit is tested before the 0.1 is added: exactly 20 still rises to 20.1, while 20.05 is
  // already past it and stays.
  const Raise cases[] = {{13.7f, 13.8f}, {20, 20.1f}, {20.05f, 20.05f}, {39.7f, 39.7f}};
  GameFixture h(R"({"scene":"T","objects":[{"name":"M","behaviours":[
    {"type":"MoveCoins"},{"type":"MoveHeart"},{"type":"MoveRocks"},{"type":"MoveWoods"}]}]})");
  h.load();
  for (const Raise& c : cases) {
    SCOPED_TRACE(c.before);
    MoveCoins& coins = h.get<MoveCoins>("M");
    MoveHeart& heart = h.get<MoveHeart>("M");
    MoveRocks& rocks = h.get<MoveRocks>("M");
    MoveWoods& woods = h.get<MoveWoods>("M");
    coins.speed = heart.speedt = rocks.speed = woods.speed = c.before;
    // One object carries all four behaviours, so each call has to name the kind it is meant for.
    for (const char* kind : {"MoveCoins", "MoveHeart", "MoveRocks", "MoveWoods"})
      h.call("M", kind, "IncreaseSpeed");
    EXPECT_FLOAT_EQ(coins.speed, c.after);
    // The recorded speed is written even when nothing is added: in the 20.05 row it must replace
    // the 20.1 left by the row before.
    EXPECT_FLOAT_EQ(coins.curspeed, c.after);
    EXPECT_FLOAT_EQ(heart.speedt, c.after);
    EXPECT_FLOAT_EQ(heart.curspeed, c.after);
    EXPECT_FLOAT_EQ(rocks.speed, c.after);
    EXPECT_FLOAT_EQ(rocks.curspeed, c.after);
    EXPECT_FLOAT_EQ(woods.speed, c.after);
    EXPECT_FLOAT_EQ(woods.curspeed, c.after);
  }
}

}  // namespace
}  // namespace ll::test
