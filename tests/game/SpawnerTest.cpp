// The five spawners: the lane decision for each occupancy pattern, the families' templates, heights and
// turns, the first steps, the rock spawner's own shortening and its contact rule.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <set>

#include "GameFixture.h"
#include "game/lane/CreateCoins.h"
#include "game/lane/CreateHearts.h"
#include "game/lane/CreateRocks.h"
#include "game/lane/CreateWoods.h"
#include "game/lane/CreateX2Coins.h"
#include "game/player/Trigger1.h"
#include "game/player/Trigger2.h"
#include "game/player/Trigger3.h"

namespace ll::test {
namespace {

// Runs the five lane spawners in a scene of three zone flags and motionless templates, then judges
// them by the copies in play: their lanes, height, turn and number. A test loads the scene, sets
// the zone flags, and only then shows the hidden spawner, because a first step may already place
// an object. Equal wait bounds take the chance out of the timing, while lanes and templates are
// still drawn at random, so tests that look for every outcome run long enough for many draws.
constexpr float kLeft = -16.25f, kMiddle = -0.85f, kRight = 13.62f;

// A hidden spawner object carrying `spawner` (a behaviour entry), three bare lane zones and the templates.
// The templates do not move, so every copy stays where it was put.
std::string spawnerScene(const std::string& spawner, const std::string& extraObjects = "",
                         const std::string& spawnerParts = "") {
  // extraObjects and spawnerParts are pasted in as they are, so each must end with a comma when it
  // is not empty.
  return R"({"scene":"T","objects":[
    {"name":"Z1","behaviours":[{"type":"Trigger1"}]},
    {"name":"Z2","behaviours":[{"type":"Trigger2"}]},
    {"name":"Z3","behaviours":[{"type":"Trigger3"}]},)" +
         extraObjects + R"(
    {"name":"Spawner","active":false,)" +
         spawnerParts + R"("behaviours":[)" + spawner + R"(]}],
    "templates":[{"name":"Log","tag":"Wood1"},{"name":"Log2","tag":"Wood2"},
      {"name":"Rock1","tag":"Rock1"},{"name":"Rock2","tag":"Rock2"},{"name":"Rock3","tag":"Rock3"},
      {"name":"Coin1","tag":"Coin1"},{"name":"Coin3","tag":"Coin3"},{"name":"Coin5","tag":"Coin5"},
      {"name":"X2","tag":"x2Coin"},{"name":"Heart","tag":"Heart"}]})";
}

// templateField is a complete "name":value pair, without a comma of its own.
std::string spawner(const std::string& type, const std::string& templateField) {
  return R"({"type":")" + type + R"(","fields":{"trigger1":"Z1","trigger2":"Z2","trigger3":"Z3",)" +
         templateField + "}}";
}

const std::string kWoods = spawner("CreateWoods", R"("woods":["templates/Log","templates/Log2"])");

// Writes the flags the spawners read, with no object needed in a lane. The zones have no collider
// here, so contacts play no part.
void occupy(GameFixture& h, bool left, bool middle, bool right) {
  h.get<Trigger1>("Z1").t1 = left;
  h.get<Trigger2>("Z2").t2 = middle;
  h.get<Trigger3>("Z3").t3 = right;
}

// Shows the spawner object and makes its waits exactly `wait` seconds, before its first step.
template <class S>
S& startSpawner(GameFixture& h, float wait) {
  // The object is activated before its bounds are set, and the frame comes last: a step taken
  // earlier would draw its wait from the default interval, 2 to 4 seconds for logs.
  h.engine().setActive(h.object("Spawner").id(), true);
  S& s = h.get<S>("Spawner");
  s.min = s.max = wait;
  h.frames(1);
  return s;
}

// Repeated positions collapse, so the result tells which lanes were used, not how often. Floats
// are compared exactly, which works only because the copies never move from the lane constants.
std::set<float> lanesUsed(GameFixture& h, const std::vector<std::string>& names) {
  std::set<float> xs;
  for (const std::string& name : names)
    for (const Object& copy : h.inPlay(name)) xs.insert(copy.position().x);
  return xs;
}

// ---- the lane decision

struct Occupancy {
  bool left, middle, right;
  std::set<float> lanes;  // where new objects may go
  // Lets the test framework name the failing case readably, for example "occupied 001" when only
  // the right lane is taken.
  friend std::ostream& operator<<(std::ostream& os, const Occupancy& c) {
    return os << "occupied " << c.left << c.middle << c.right;
  }
};

class LaneDecision : public ::testing::TestWithParam<Occupancy> {};

TEST_P(LaneDecision, NewObjectsGoOnlyWhereTheTableAllows) {
  const Occupancy c = GetParam();
  GameFixture h(spawnerScene(kWoods));
  h.load();
  occupy(h, c.left, c.middle, c.right);
  startSpawner<CreateWoods>(h, 1);
  // Gives about forty draws, enough that a permitted lane is very unlikely to be missed. The odd
  // half second keeps the end clear of a spawn.
  h.seconds(40.5);
  EXPECT_EQ(lanesUsed(h, {"Log"}), c.lanes);
}

INSTANTIATE_TEST_SUITE_P(
    , LaneDecision,
    ::testing::Values(Occupancy{false, false, false, {kLeft, kMiddle, kRight}},
                      // With only the right lane taken, the middle lane is never chosen.
                      Occupancy{false, false, true, {kLeft}}, Occupancy{false, true, false, {kLeft, kRight}},
                      Occupancy{false, true, true, {kLeft}}, Occupancy{true, false, false, {kMiddle, kRight}},
                      Occupancy{true, false, true, {kMiddle}}, Occupancy{true, true, false, {kRight}},
                      Occupancy{true, true, true, {}}));

TEST(LaneDecisionFull, AFullRowStillWaitsAndLooksAgain) {
  GameFixture h(spawnerScene(kWoods));
  h.load();
  occupy(h, true, true, true);
  startSpawner<CreateWoods>(h, 1);
  // The looks at about 0, 1 and 2 seconds find no room. The next one, near 3 seconds, falls inside
  // the following second and finds the right lane free, which gives exactly one log. A spawner
  // that gave up on a full row would leave none.
  h.seconds(2.5);
  EXPECT_TRUE(h.inPlay("Log").empty());
  occupy(h, true, true, false);
  h.seconds(1);
  ASSERT_EQ(h.inPlay("Log").size(), 1u);
  EXPECT_FLOAT_EQ(h.inPlay("Log")[0].position().x, kRight);
}

// ---- the five families

struct Family {
  std::string behaviour;
  std::vector<std::string> drawn;  // the templates that may be copied
  std::vector<std::string> neverDrawn;
  float height;
  float turnY;
  bool spawnsAtStart;
};

class SpawnerFamily : public ::testing::TestWithParam<Family> {
 protected:
  // A name that matches none of the branches, here and in start(), is treated as CreateHearts.
  static std::string entry(const Family& f) {
    if (f.behaviour == "CreateWoods") return kWoods;
    if (f.behaviour == "CreateRocks")
      return spawner("CreateRocks", R"("rocks":["templates/Rock1","templates/Rock2","templates/Rock3"])");
    if (f.behaviour == "CreateCoins")
      return spawner("CreateCoins", R"("coins":["templates/Coin1","templates/Coin3","templates/Coin5"])");
    if (f.behaviour == "CreateX2Coins") return spawner("CreateX2Coins", R"("coin":"templates/X2")");
    return spawner("CreateHearts", R"("heart":"templates/Heart")");
  }
  // startSpawner needs the concrete type at compile time, so the name is turned into a template
  // argument branch by branch.
  static Spawner& start(GameFixture& h, const Family& f) {
    if (f.behaviour == "CreateWoods") return startSpawner<CreateWoods>(h, 1);
    if (f.behaviour == "CreateRocks") return startSpawner<CreateRocks>(h, 1);
    if (f.behaviour == "CreateCoins") return startSpawner<CreateCoins>(h, 1);
    if (f.behaviour == "CreateX2Coins") return startSpawner<CreateX2Coins>(h, 1);
    return startSpawner<CreateHearts>(h, 1);
  }
  static size_t count(GameFixture& h, const std::vector<std::string>& names) {
    size_t n = 0;
    for (const std::string& name : names) n += h.inPlay(name).size();
    return n;
  }
};

TEST_P(SpawnerFamily, FirstStepTemplatesHeightAndTurn) {
  const Family f = GetParam();
  GameFixture h(spawnerScene(entry(f)));
  h.load();
  start(h, f);
  EXPECT_EQ(count(h, f.drawn), f.spawnsAtStart ? 1u : 0u) << "the first step";
  // The extra 0.02 is a little more than one frame at 60 per second, so one wait surely ends and a
  // second cannot.
  h.seconds(1.02);
  EXPECT_EQ(count(h, f.drawn), f.spawnsAtStart ? 2u : 1u) << "one full wait later";

  // About forty further draws, so that each permitted template turns up and a forbidden one would
  // have had every chance to.
  h.seconds(40);
  for (const std::string& name : f.drawn) EXPECT_FALSE(h.inPlay(name).empty()) << name << " is drawn";
  for (const std::string& name : f.neverDrawn)
    EXPECT_TRUE(h.inPlay(name).empty()) << name << " is never drawn";
  for (const std::string& name : f.drawn)
    for (const Object& copy : h.inPlay(name)) {
      EXPECT_FLOAT_EQ(copy.position().y, f.height);
      EXPECT_FLOAT_EQ(copy.position().z, 41.18f);
      EXPECT_NEAR(copy.eulerAngles().y, f.turnY, 1e-3);
      EXPECT_NEAR(copy.eulerAngles().x, 0, 1e-3);
    }
}

TEST_P(SpawnerFamily, EveryFamilyFollowsTheSameLaneDecision) {
  const Family f = GetParam();
  GameFixture h(spawnerScene(entry(f)));
  h.load();
  // Leaves just the left lane, so the expected lane does not depend on the draw.
  occupy(h, false, true, true);
  start(h, f);
  h.seconds(10.5);
  EXPECT_EQ(lanesUsed(h, f.drawn), std::set<float>{kLeft});
}

// Log2 and Coin5 are handed to their spawners but must never be copied. The function at the end
// names each test after its behaviour, so those names must be unique and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(
    , SpawnerFamily,
    ::testing::Values(Family{"CreateWoods", {"Log"}, {"Log2"}, 34.4f, 90, true},
                      Family{"CreateRocks", {"Rock1", "Rock2", "Rock3"}, {}, 34.87f, 0, false},
                      Family{"CreateCoins", {"Coin1", "Coin3"}, {"Coin5"}, 36, 0, false},
                      Family{"CreateX2Coins", {"X2"}, {}, 36, 0, false},
                      Family{"CreateHearts", {"Heart"}, {}, 34.87f, 0, false}),
    [](const auto& p) { return p.param.behaviour; });

TEST(SpawnerDefaults, StartIntervalsOfTheFamilies) {
  // Built without a scene, so these are the values before any field or ramp changes them. The
  // inner parentheses stop the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((std::pair{CreateWoods().min, CreateWoods().max}), (std::pair{2.0f, 4.0f}));
  EXPECT_EQ((std::pair{CreateRocks().min, CreateRocks().max}), (std::pair{5.0f, 8.0f}));
  EXPECT_EQ((std::pair{CreateCoins().min, CreateCoins().max}), (std::pair{5.0f, 10.0f}));
  EXPECT_EQ((std::pair{CreateX2Coins().min, CreateX2Coins().max}), (std::pair{30.0f, 60.0f}));
  EXPECT_EQ((std::pair{CreateHearts().min, CreateHearts().max}), (std::pair{20.0f, 50.0f}));
}

// ---- scenes that give a spawner too little

TEST(SpawnerFallbacks, TooFewTemplatesOrABareZoneNeverReadOutOfRange) {
  // The coin spawner's middle zone is an object without Trigger2.
  GameFixture h(
      spawnerScene(R"({"type":"CreateCoins","fields":{"trigger1":"Z1","trigger2":"Z1","trigger3":"Z3",
    "coins":["templates/Coin1"]}},)" +
                   spawner("CreateWoods", R"("woods":[])")));
  h.load();
  // Marks Z2 as taken, but the coin spawner's middle zone points at Z1, where no Trigger2 is
  // found. Coins must therefore still reach the middle lane.
  occupy(h, false, true, false);
  h.engine().setActive(h.object("Spawner").id(), true);
  h.frames(1);
  h.get<CreateCoins>("Spawner").min = h.get<CreateCoins>("Spawner").max = 1;
  // The first wait was drawn from the default 5 to 10 seconds before the bounds became 1. That
  // leaves 20.5 to 25.5 seconds of one-second waits, and only part of those draws have a template
  // to copy.
  h.seconds(30.5);
  const size_t coins = h.inPlay("Coin1").size();
  EXPECT_GT(coins, 5u) << "draws of the first entry still spawn";
  EXPECT_LT(coins, 25u) << "draws of the missing second entry spawn nothing";
  EXPECT_EQ(lanesUsed(h, {"Coin1"}), (std::set<float>{kLeft, kMiddle, kRight}))
      << "the bare zone reads as free";
  EXPECT_TRUE(h.inPlay("Log").empty());
  const std::vector<std::string> lines = h.log();
  // Exactly one line, although the missing entry is drawn again and again: the complaint is not
  // repeated for each draw.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "CreateCoins: coins needs two templates"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "CreateWoods: woods is empty"), 1);
}

// ---- the rock spawner's own rules

TEST(RockSpawner, ShortensItsOwnIntervalAtEachSpawnWhileMinIsAtLeastThree) {
  GameFixture h(spawnerScene(spawner("CreateRocks", R"("rocks":["templates/Rock1"])")));
  h.load();
  h.engine().setActive(h.object("Spawner").id(), true);
  h.frames(1);
  CreateRocks& rocks = h.get<CreateRocks>("Spawner");
  // Waits are at most 8 seconds, so seven of them end within 56 seconds, which is where the lower
  // bound of 7 comes from.
  h.seconds(60);
  const size_t spawned = h.inPlay("Rock1").size();
  ASSERT_GE(spawned, 7u);
  // Every spawn takes 0.01 off both bounds: ten spawns would leave 4.9 and 7.9, still 3 apart.
  EXPECT_NEAR(rocks.min, 5 - 0.01 * static_cast<double>(spawned), 1e-4);
  EXPECT_NEAR(rocks.max - rocks.min, 3, 1e-4) << "both bounds move together";

  // Below 3 the shortening stops.
  rocks.min = rocks.max = 3.005f;
  h.seconds(3.1);  // the wait drawn before is at most 8 s: let it and one more run out
  h.seconds(8);
  EXPECT_NEAR(rocks.min, 2.995f, 1e-5);
  h.seconds(10);
  EXPECT_NEAR(rocks.min, 2.995f, 1e-5);
}

TEST(RockSpawner, ReadsTheZonesOnlyAfterItsFirstStep) {
  GameFixture h(spawnerScene(spawner("CreateRocks", R"("rocks":["templates/Rock1"])")));
  h.load();
  occupy(h, true, false, true);
  CreateRocks& rocks = startSpawner<CreateRocks>(h, 1);
  // Two zones were occupied before the start, yet the first step leaves all three flags false. The
  // step one wait later brings them in line with the zones.
  EXPECT_FALSE(rocks.t1 || rocks.t2 || rocks.t3);
  EXPECT_TRUE(rocks.i);
  h.seconds(1.02);
  EXPECT_TRUE(rocks.t1 && !rocks.t2 && rocks.t3);
}

TEST(RockSpawner, APickupOrALogTouchingTheSpawnerObjectTakesItOut) {
  for (const char* tag : {"Heart", "Coin1", "Coin3", "Coin5", "x2Coin", "Wood1", "Rock1", "Weapon"}) {
    SCOPED_TRACE(tag);
    // All touchers move by the same behaviour, so only the tag can make the difference. Two unit
    // boxes 3 apart leave a gap of 2, which speed 10 closes in about 0.2 seconds, well within the
    // second the test runs.
    std::string toucher = R"({"name":"Toucher","tag":")" + std::string(tag) +
                          R"(","position":[0,0,3],"collider":{"size":[1,1,1]},
      "behaviours":[{"type":"MoveRocks","fields":{"speed":10}}]},)";
    GameFixture h(spawnerScene(spawner("CreateRocks", R"("rocks":["templates/Rock1"])"), toucher,
                               R"("collider":{"size":[1,1,1]},)"));
    h.load();
    h.engine().setActive(h.object("Spawner").id(), true);
    h.seconds(1);
    const bool pickupOrLog = std::string(tag) != "Rock1" && std::string(tag) != "Weapon";
    // Looking up a removed object gives an empty handle, so the negation is true when the spawner
    // is gone. Rock1 and Weapon must leave it in place.
    EXPECT_EQ(!h.object("Spawner"), pickupOrLog);
  }
}

}  // namespace
}  // namespace ll::test
