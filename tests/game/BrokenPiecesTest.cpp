// The shipped scene's broken-parts templates, broken as a game breaks them: the weapon strikes a real log
// or rock in the middle lane. Every piece flies its own way, sideways (its mover's side, in the world) and
// on down the lanes at its speed, falls to the floor and goes there; the break leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "GameScene.h"
#include "game/lane/MovePartsLeft.h"
#include "game/lane/MovePartsRight.h"
#include "support/TestSupport.h"

namespace ll::test {
namespace {

constexpr float kMiddleX = -0.85f;

struct Piece {
  Object object;
  float side;  // -1 for MovePartsLeft, +1 for MovePartsRight
  float speed;
  Vec3 at;
};

// The pieces under `root`: every object with a mover. A piece inside another would ride along with it.
void collect(Object o, std::vector<Piece>& out, bool insidePiece) {
  float side = 0, speed = 0;
  if (auto* left = o.behaviour<MovePartsLeft>()) side = -1, speed = left->speed;
  if (auto* right = o.behaviour<MovePartsRight>()) side = 1, speed = right->speed;
  if (side != 0) {
    EXPECT_FALSE(insidePiece) << o.name() << " is carried by another piece";
    out.push_back({o, side, speed, o.position()});
  }
  for (Object child : o.children()) collect(child, out, insidePiece || side != 0);
}

struct Kind {
  const char* tag;
  float y;  // as the spawners put them
  Vec3 turn;
  friend std::ostream& operator<<(std::ostream& os, const Kind& k) { return os << k.tag; }
};

class BrokenPieces : public ::testing::TestWithParam<Kind> {
 protected:
  BrokenPieces() : g(tempDir("pieces") + "/prefs") {}

  // A returning player early in a game, long before the spawners' first object reaches the Duck.
  void SetUp() override {
    g.start();
    g.run("setpref HelpSeen int 1");
    g.run("wait 1");
    g.run("press-op StartGame.OnGameStart");
    g.run("wait 0.5");
  }

  GameScene g;
};

TEST_P(BrokenPieces, EachPieceFliesItsOwnWayAndGoesAtTheFloor) {
  const std::string tag = GetParam().tag;
  Object struck = g.spawn("templates/" + tag, {kMiddleX, GetParam().y, -16}, GetParam().turn);
  g.run("press-op PlayerCntrl.cntrl2");
  for (int frame = 0; frame < 30 && struck.valid(); ++frame) g.run("frames 1");
  ASSERT_FALSE(struck.valid()) << "the weapon broke it";

  std::vector<Object> breaks;
  for (ObjectId id : g.engine().world().objectsInOrder())
    if (g.engine().world().node(id).name == tag + "Parts" && g.engine().activeInHierarchy(id))
      breaks.emplace_back(&g.engine(), id);
  ASSERT_EQ(breaks.size(), 1u);
  std::vector<Piece> pieces;
  collect(breaks[0], pieces, false);
  ASSERT_GE(pieces.size(), 2u);
  EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.side < 0; }));
  EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.side > 0; }));

  const double from = g.engine().playTime();
  g.run("frames 6");
  const float t = static_cast<float>(g.engine().playTime() - from);
  for (const Piece& p : pieces) {
    ASSERT_TRUE(p.object.valid()) << p.object.name() << " still flies";
    const Vec3 now = p.object.position();
    EXPECT_NEAR(now.x - p.at.x, p.side * p.speed * t, 0.02f) << p.object.name() << " sideways";
    // The character's and the weapon's colliders can hold a piece back along the lanes, never push it on.
    EXPECT_LT(now.z - p.at.z, -0.01f) << p.object.name() << " on down the lanes";
    EXPECT_GE(now.z - p.at.z, -p.speed * t - 0.02f) << p.object.name() << " at its own speed only";
  }

  for (int frame = 0; frame < 600 && breaks[0].valid(); ++frame) g.run("frames 1");
  for (const Piece& p : pieces) EXPECT_FALSE(p.object.valid()) << p.object.name() << " went at the floor";
  EXPECT_FALSE(breaks[0].valid()) << "the break leaves nothing behind";
}

INSTANTIATE_TEST_SUITE_P(, BrokenPieces,
                         ::testing::Values(Kind{"Wood1", 34.4f, {0, 90, 0}}, Kind{"Wood2", 34.4f, {0, 90, 0}},
                                           Kind{"Wood3", 34.4f, {0, 90, 0}}, Kind{"Rock1", 34.87f, {}},
                                           Kind{"Rock2", 34.87f, {}}, Kind{"Rock3", 34.87f, {}}),
                         [](const auto& kind) { return std::string(kind.param.tag); });

}  // namespace
}  // namespace ll::test
