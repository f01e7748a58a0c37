// The speed ramp: lane speeds, belt speeds and spawn intervals over a game, against the course of the
// game's rules, and how copies, pauses and the cap relate to it.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/flow/ConvAnim.h"
#include "game/flow/IncrSpeed.h"
#include "game/lane/CreateCoins.h"
#include "game/lane/CreateRocks.h"
#include "game/lane/CreateWoods.h"
#include "game/lane/MoveCoins.h"
#include "game/lane/MoveHeart.h"
#include "game/lane/MoveRocks.h"
#include "game/lane/MoveWoods.h"

namespace ll::test {
namespace {

std::string belt(int n) {
  return R"({"name":"Conv)" + std::to_string(n) +
         R"(","animator":{"controller":"Belt"},"behaviours":[{"type":"ConvAnim"}]})";
}

// The spawner object with the ramp listed first, three shown conveyors, and the eight moving templates.
const std::string kRampScene = std::string(R"({"scene":"T",
  "clips":{"Run":{"length":1,"loop":true}},
  "controllers":{"Belt":{"entry":"Run","states":{"Run":"Run"}}},
  "objects":[)") + belt(1) + "," +
                               belt(2) + "," + belt(3) + R"(,
    {"name":"Spawner","active":false,"behaviours":[
      {"type":"IncrSpeed","fields":{"Rocks":["templates/R1","templates/R2","templates/R3"],
        "Coins":["templates/C1","templates/C3","templates/C5","templates/X2"],"Heart":"templates/Heart",
        "Wood":"templates/Log","Conv1":"Conv1","Conv2":"Conv2","Conv3":"Conv3"}},
      {"type":"CreateWoods","fields":{"woods":["templates/Log"]}},
      {"type":"CreateRocks","fields":{"rocks":["templates/R1","templates/R2","templates/R3"]}},
      {"type":"CreateCoins","fields":{"coins":["templates/C1","templates/C3"]}}]}],
  "templates":[
    {"name":"R1","tag":"Rock1","behaviours":[{"type":"MoveRocks"}]},
    {"name":"R2","tag":"Rock2","behaviours":[{"type":"MoveRocks"}]},
    {"name":"R3","tag":"Rock3","behaviours":[{"type":"MoveRocks"}]},
    {"name":"C1","tag":"Coin1","behaviours":[{"type":"MoveCoins"}]},
    {"name":"C3","tag":"Coin3","behaviours":[{"type":"MoveCoins"}]},
    {"name":"C5","tag":"Coin5","behaviours":[{"type":"MoveCoins"}]},
    {"name":"X2","tag":"x2Coin","behaviours":[{"type":"MoveCoins"}]},
    {"name":"Heart","tag":"Heart","behaviours":[{"type":"MoveHeart"}]},
    {"name":"Log","tag":"Wood1","behaviours":[{"type":"MoveWoods"}]}]})";

class Ramp {
 public:
  Ramp() : h(kRampScene) {
    h.load();
    h.engine().setActive(h.object("Spawner").id(), true);
    // The rock spawner also shortens its own interval at each of its spawns. A first wait longer than any
    // test keeps those spawns out, so its interval shows the ramp's share alone: after the first ramp
    // step it is set to where that step leaves the start values.
    rocks().min = rocks().max = 1000;
    h.frames(1);
    EXPECT_NEAR(rocks().min, 999.8f, 1e-3) << "the first step ran within the ramp's start";
    rocks().min = 4.8f;
    rocks().max = 7.8f;
  }

  CreateRocks& rocks() { return h.get<CreateRocks>("Spawner"); }
  CreateWoods& woods() { return h.get<CreateWoods>("Spawner"); }
  CreateCoins& coins() { return h.get<CreateCoins>("Spawner"); }
  std::vector<float> templateSpeeds() {
    return {h.get<MoveRocks>("R1").speed, h.get<MoveRocks>("R2").speed,     h.get<MoveRocks>("R3").speed,
            h.get<MoveCoins>("C1").speed, h.get<MoveCoins>("C3").speed,     h.get<MoveCoins>("C5").speed,
            h.get<MoveCoins>("X2").speed, h.get<MoveHeart>("Heart").speedt, h.get<MoveWoods>("Log").speed};
  }
  // Game time since the game started.
  void until(double gameTime) { h.frames(static_cast<int>((gameTime - h.engine().playTime()) * 60 + 0.5)); }

  GameFixture h;
};

struct Course {
  int step;
  double checkAt;  // game time, a second after the step
  float lane, beltSpeed, coinsMin, coinsMax, logsMin, logsMax, rocksMin, rocksMax;
};

// The rock values of step 1 are the ones the fixture sets; see Ramp.
const Course kCourse[] = {
    {1, 1, 13.7f, 1.15f, 4.8f, 9.8f, 1.7f, 3.7f, 4.8f, 7.8f},
    {2, 16, 15.7f, 1.3f, 4.6f, 9.6f, 1.4f, 3.4f, 4.6f, 7.6f},
    {6, 76, 23.7f, 1.9f, 3.8f, 8.8f, 0.2f, 2.2f, 3.8f, 6.8f},
    {11, 151, 33.7f, 2.65f, 2.8f, 7.8f, 0.2f, 2.2f, 2.8f, 5.8f},
    {14, 196, 39.7f, 3.1f, 2.8f, 7.8f, 0.2f, 2.2f, 2.2f, 5.2f},
    // The belts are above 3.0 from step 14 on: steps 15 (210 s) and later change nothing.
    {15, 211, 39.7f, 3.1f, 2.8f, 7.8f, 0.2f, 2.2f, 2.2f, 5.2f},
    {16, 226, 39.7f, 3.1f, 2.8f, 7.8f, 0.2f, 2.2f, 2.2f, 5.2f},
};

TEST(SpeedRamp, FollowsTheCourseOfAGameAndStopsAfterStep14) {
  Ramp ramp;
  for (const Course& c : kCourse) {
    SCOPED_TRACE("step " + std::to_string(c.step));
    ramp.until(c.checkAt);
    for (float speed : ramp.templateSpeeds()) EXPECT_NEAR(speed, c.lane, 1e-3);
    for (const char* conv : {"Conv1", "Conv2", "Conv3"}) {
      EXPECT_NEAR(ramp.h.get<ConvAnim>(conv).speed, c.beltSpeed, 1e-3) << conv;
      EXPECT_NEAR(ramp.h.object(conv).animator().speed(), c.beltSpeed, 1e-3) << conv << " plays at it";
    }
    EXPECT_NEAR(ramp.coins().min, c.coinsMin, 1e-3);
    EXPECT_NEAR(ramp.coins().max, c.coinsMax, 1e-3);
    EXPECT_NEAR(ramp.woods().min, c.logsMin, 1e-3);
    EXPECT_NEAR(ramp.woods().max, c.logsMax, 1e-3);
    EXPECT_NEAR(ramp.rocks().min, c.rocksMin, 1e-3);
    EXPECT_NEAR(ramp.rocks().max, c.rocksMax, 1e-3);
  }
}

TEST(SpeedRamp, CopiesKeepTheSpeedOfTheirSpawn) {
  Ramp ramp;
  std::vector<Object> logs = ramp.h.inPlay("Log");
  ASSERT_EQ(logs.size(), 1u) << "the log spawner's first log comes with the game's start";
  EXPECT_FLOAT_EQ(logs[0].behaviour<MoveWoods>()->speed, 13.7f) << "the ramp started first";
  ramp.until(14.9);
  const size_t early = ramp.h.inPlay("Log").size();
  ASSERT_GE(early, 4u);
  ramp.until(20);
  std::vector<Object> later = ramp.h.inPlay("Log");
  ASSERT_GT(later.size(), early);
  for (size_t k = 0; k < later.size(); ++k)
    EXPECT_FLOAT_EQ(later[k].behaviour<MoveWoods>()->speed, k < early ? 13.7f : 15.7f) << "log " << k;
}

TEST(SpeedRamp, APauseHoldsTheNextStep) {
  Ramp ramp;
  ramp.until(20);
  ramp.h.engine().setTimeScale(0);
  ramp.h.seconds(60);
  ramp.h.engine().setTimeScale(1);
  ramp.until(29.9);
  EXPECT_NEAR(ramp.h.get<MoveWoods>("Log").speed, 15.7f, 1e-3);
  ramp.until(30.1);
  EXPECT_NEAR(ramp.h.get<MoveWoods>("Log").speed, 17.7f, 1e-3);
}

}  // namespace
}  // namespace ll::test
