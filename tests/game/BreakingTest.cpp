// Breaking logs and rocks: what each contact costs, which sound it makes, which pieces it leaves and how
// they are turned; and the pieces' drift down to the floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "LivesScene.h"
#include "engine/Math.h"

namespace ll::test {
namespace {

// One row of the break table. The turn is in Euler degrees and is read only when pieces are
// expected, so rows without pieces leave it empty. The stream operator gives a failing case a
// readable name.
struct Contact {
  const char* ownTag;
  const char* touches;
  bool costsLife;
  const char* sound;   // "" for none
  const char* pieces;  // the broken-parts template copied, "" for none
  Vec3 turn;
  bool removed;
  friend std::ostream& operator<<(std::ostream& os, const Contact& c) {
    return os << c.ownTag << " meets " << c.touches;
  }
};

// `ownTag` moves into a still box tagged `touches`; logs carry MoveWoods, rocks MoveRocks.
std::string contactScene(const Contact& c) {
  // Anything that is neither "Rock..." nor "Boulder" is treated as a log. This lets the tags "Log"
  // and "Boulder" carry the real log and rock behaviours although they have no pieces of their
  // own.
  const bool log = std::string(c.ownTag).rfind("Rock", 0) != 0 && std::string(c.ownTag) != "Boulder";
  const std::string behaviours =
      log ? R"({"type":"MoveWoods","fields":{"speed":10}},{"type":"DestroyWoods","fields":{
              "wood1parts":"templates/W1Parts","wood2parts":"templates/W2Parts","wood3parts":"templates/W3Parts"}})"
          : R"({"type":"MoveRocks","fields":{"speed":10}},{"type":"DestroyRocks","fields":{
              "rock1parts":"templates/R1Parts","rock2parts":"templates/R2Parts","rock3parts":"templates/R3Parts"}})";
  // The moving box starts at x 0.25, y 0.5, off the centre of the still one, so the position of
  // the pieces shows which of the two they were placed at.
  const std::string objects = R"({"name":"Toucher","tag":")" + std::string(c.touches) +
                              R"(","collider":{"size":[4,4,1]}},
    {"name":"Lane","tag":")" + c.ownTag +
                              R"(","position":[0.25,0.5,3],"collider":{"size":[1,1,1]},
     "behaviours":[)" + behaviours +
                              "]},";
  // All six templates exist in every scene, so a behaviour that copied the wrong one would be
  // caught instead of finding nothing to copy.
  std::string templates;
  for (const char* name : {"W1Parts", "W2Parts", "W3Parts", "R1Parts", "R2Parts", "R3Parts"})
    templates += R"({"name":")" + std::string(name) + R"("},)";
  return livesScene(objects, templates);
}

// Compares what the two rotations do to the three axes instead of the angles themselves, because
// one rotation has several Euler forms: {0,180,0} and {180,0,180} are the same turn. The tolerance
// absorbs rounding in the conversions.
bool sameTurn(Object o, Vec3 euler) {
  const Quat q = Quat::euler(o.eulerAngles());
  const Quat want = Quat::euler(euler);
  for (Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}})
    if (length(q.rotate(axis) - want.rotate(axis)) > 1e-3f) return false;
  return true;
}

class Breaking : public ::testing::TestWithParam<Contact> {};

TEST_P(Breaking, EachContactHasItsCostSoundAndPieces) {
  const Contact c = GetParam();
  GameFixture h(contactScene(c));
  h.load();
  h.frames(1);
  // Throws away whatever sounded up to the first frame. The boxes have not met yet: the mover has
  // 2 units to go at 10 per second, about 0.2 seconds, which the half second below covers.
  h.takeSounds();
  h.seconds(0.5);
  EXPECT_EQ(livesLeft(h.get<Lifes>("UICanvas")), c.costsLife ? 2 : 3);
  const std::vector<std::string> sounds = h.takeSounds();
  EXPECT_EQ(sounds,
            *c.sound ? std::vector<std::string>{std::string("play:") + c.sound} : std::vector<std::string>{});
  // An Object tests false once it has been removed, so the negation lines up with the expected
  // flag.
  EXPECT_EQ(!h.object("Lane"), c.removed);
  for (const char* name : {"W1Parts", "W2Parts", "W3Parts", "R1Parts", "R2Parts", "R3Parts"}) {
    const std::vector<Object> copies = h.inPlay(name);
    // The std::string makes this a comparison of text and not of pointers. For a row with no
    // pieces no name matches, so all six templates must be without copies.
    if (name != std::string(c.pieces)) {
      EXPECT_TRUE(copies.empty()) << name;
      continue;
    }
    ASSERT_EQ(copies.size(), 1u) << name;
    const Vec3 at = copies[0].position();
    EXPECT_FLOAT_EQ(at.x, 0.25f);
    EXPECT_FLOAT_EQ(at.y, 0.5f);
    // The still box ends at z 0.5 and the mover is half a unit deep, so they first touch with the
    // mover's centre at 1.0. The lower bound leaves room for the distance covered before the
    // contact is handled.
    EXPECT_TRUE(at.z > 0.5f && at.z <= 1.0f) << "where it touched, z = " << at.z;
    EXPECT_TRUE(sameTurn(copies[0], c.turn)) << name;
  }
}

// For logs the weapon is the good outcome and costs nothing, while the floor and the player cost a
// life. The floor does so without sound or pieces, and a wall removes the log at no cost. Wood1
// pieces get an extra half turn that the other kinds do not.
INSTANTIATE_TEST_SUITE_P(
    Logs, Breaking,
    ::testing::Values(Contact{"Wood1", "Weapon", false, "WoodDestroyAudio", "W1Parts", {90, 180, 0}, true},
                      Contact{"Wood2", "Weapon", false, "WoodDestroyAudio", "W2Parts", {90, 0, 0}, true},
                      Contact{"Wood3", "Weapon", false, "WoodDestroyAudio", "W3Parts", {90, 0, 0}, true},
                      Contact{"Wood1", "Floor", true, "", "", {}, true},
                      Contact{"Wood1", "Player", true, "StoneDestroyAudio", "W1Parts", {90, 180, 0}, true},
                      Contact{"Wood2", "Player", true, "StoneDestroyAudio", "W2Parts", {90, 0, 0}, true},
                      Contact{"Wood1", "Wall", false, "", "", {}, true},
                      // A kind outside the table breaks into nothing.
                      Contact{"Log", "Weapon", false, "", "", {}, false},
                      Contact{"Log", "Player", true, "", "", {}, true}));

// Rocks reverse the rule: hitting one with the weapon costs a life, and one that reaches the floor
// is ignored and stays in play.
INSTANTIATE_TEST_SUITE_P(
    Rocks, Breaking,
    ::testing::Values(Contact{"Rock1", "Weapon", true, "StoneDestroyAudio", "R1Parts", {0, 0, 0}, true},
                      Contact{"Rock2", "Weapon", true, "StoneDestroyAudio", "R2Parts", {90, 0, 0}, true},
                      Contact{"Rock3", "Player", true, "StoneDestroyAudio", "R3Parts", {90, 0, 0}, true},
                      Contact{"Rock1", "Wall", false, "", "", {}, true},
                      Contact{"Rock1", "Floor", false, "", "", {}, false},
                      // The life is taken even for a rock kind without pieces.
                      Contact{"Boulder", "Weapon", true, "", "", {}, false}));

TEST(BreakingSilent, WithSoundOffBreaksAreSilentButCostTheSame) {
  for (const Contact& c : {Contact{"Wood1", "Player", true, "", "W1Parts", {90, 180, 0}, true},
                           Contact{"Rock2", "Weapon", true, "", "R2Parts", {90, 0, 0}, true}}) {
    SCOPED_TRACE(c.ownTag);
    GameFixture h(contactScene(c));
    h.load();
    // The setting is written after the load but before any frame runs. No sounds are discarded
    // first, so the emptiness check below covers the start of the scene as well as the break.
    h.prefs().setString("Sound", "No");
    h.seconds(0.5);
    EXPECT_TRUE(h.takeSounds().empty());
    EXPECT_EQ(livesLeft(h.get<Lifes>("UICanvas")), 2);
    EXPECT_EQ(h.inPlay(c.pieces).size(), 1u);
  }
}

// The swing reaches a log just as the log reaches the character: the log is asked to be removed by the
// first contact dispatched, yet both contacts count, whichever of weapon and character came first.
TEST(BreakingBoth, ALogMeetingWeaponAndCharacterInOneStepFeelsBoth) {
  // The blade spans x -2 to 0 and the body 0 to 2, at the same depth. A log one unit wide at x 0
  // overlaps both by half a unit and reaches them in the same step.
  const std::string weapon =
      R"({"name":"Blade","tag":"Weapon","position":[-1,0.5,0],"collider":{"size":[2,4,1]},
    "behaviours":[{"type":"Score"}]},)";
  const std::string player =
      R"({"name":"Body","tag":"Player","position":[1,0.5,0],"collider":{"size":[2,4,1]}},)";
  // Swapping the scene order swaps which object comes first, so the result cannot depend on which
  // contact is dispatched first. The first 40 characters in the trace are enough to tell the two
  // runs apart.
  for (const std::string& order : {weapon + player, player + weapon}) {
    SCOPED_TRACE(order.substr(0, 40));
    GameFixture h(livesScene(order + R"({"name":"Score","text":{"text":""}},
      {"name":"Lane","tag":"Wood1","position":[0,0.5,3],"collider":{"size":[1,1,1]},"behaviours":[
        {"type":"MoveWoods","fields":{"speed":10}},{"type":"DestroyWoods","fields":{"wood1parts":"templates/W1Parts"}}]},)",
                             R"({"name":"W1Parts"},)"));
    h.load();
    h.frames(1);
    h.takeSounds();
    h.seconds(0.5);
    EXPECT_EQ(h.prefs().getInt("CurScore"), 1) << "the weapon scored the log";
    EXPECT_EQ(livesLeft(h.get<Lifes>("UICanvas")), 2) << "the character lost a life to it";
    std::vector<std::string> sounds = h.takeSounds();
    // The order of the two sounds follows the order of the contacts, so they are sorted before the
    // comparison.
    std::sort(sounds.begin(), sounds.end());
    EXPECT_EQ(sounds, (std::vector<std::string>{"play:StoneDestroyAudio", "play:WoodDestroyAudio"}));
    EXPECT_EQ(h.inPlay("W1Parts").size(), 2u) << "each break leaves its pieces";
    EXPECT_FALSE(h.object("Lane"));
  }
}

TEST(BreakingLives, ThreeLogsOnTheFloorEndTheGame) {
  GameFixture h(
      livesScene(R"({"name":"Floor","tag":"Floor","position":[0,0,0],"collider":{"size":[40,1,4]}},)",
                 R"({"name":"Log","tag":"Wood1","collider":{"size":[1,1,1]},"behaviours":[
                   {"type":"MoveWoods","fields":{"speed":10}},{"type":"DestroyWoods"}]},)"));
  h.load();
  h.frames(1);
  Object log = h.object("Log");
  // Lives go out from the third to the first, one per log.
  const std::vector<std::vector<bool>> after = {
      {true, true, false}, {true, false, false}, {false, false, false}};
  for (size_t k = 0; k < after.size(); ++k) {
    // Copies start at z 4, and the floor's edge is at z 2, so a log touches it after 1.5 units, or
    // 0.15 seconds. Steps of 5 along x keep the three apart while staying within the floor's half
    // width of 20.
    h.engine().spawn(log.id(), {static_cast<float>(k) * 5, 0, 4}, {});
    h.seconds(0.5);
    Lifes& lifes = h.get<Lifes>("UICanvas");
    EXPECT_EQ((std::vector<bool>{lifes.life1, lifes.life2, lifes.life3}), after[k]) << "log " << k;
  }
  EXPECT_FALSE(h.shown("LaneButtons"));
  EXPECT_EQ(h.state("Duck"), "Die");
}

TEST(FlyingParts, DriftOnAndSidewaysAndGoAtTheFloor) {
  // Gravity is off, so drift comes from the behaviours alone. "Other" sits exactly where "Left"
  // arrives after one second, which forces a contact that must be ignored. The faller's own
  // velocity carries it 1.25 units down to the floor in about a quarter of a second.
  GameFixture h(R"({"scene":"T","gravity":[0,0,0],"objects":[
    {"name":"Floor","tag":"Floor","position":[0,-10,0],"collider":{"size":[100,1,100]}},
    {"name":"Left","position":[0,0,0],"collider":{"size":[0.5,0.5,0.5]},"body":{"gravity":false},
     "behaviours":[{"type":"MovePartsLeft","fields":{"speed":3}}]},
    {"name":"Right","position":[0,0,0],"collider":{"size":[0.5,0.5,0.5]},"body":{"gravity":false},
     "behaviours":[{"type":"MovePartsRight"}]},
    {"name":"Faller","position":[0,-8,0],"collider":{"size":[0.5,0.5,0.5]},"body":{"velocity":[0,-5,0]},
     "behaviours":[{"type":"MovePartsRight"}]},
    {"name":"Other","tag":"Weapon","position":[-3,0,-3],"collider":{"size":[0.5,0.5,0.5]},
     "body":{"gravity":false}}]})");
  h.load();
  h.seconds(1);
  EXPECT_NEAR(h.position("Left").x, -3, 1e-3);
  EXPECT_NEAR(h.position("Left").z, -3, 1e-3);
  EXPECT_TRUE(h.object("Left")) << "contacts with other tags are ignored";
  EXPECT_NEAR(h.position("Right").x, 2, 1e-3) << "2 units per second unless the scene says otherwise";
  EXPECT_NEAR(h.position("Right").z, -2, 1e-3);
  EXPECT_FALSE(h.object("Faller")) << "a piece that reaches the floor is removed";
}

}  // namespace
}  // namespace ll::test
