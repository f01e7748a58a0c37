// World transforms: moving objects under moved, turned and scaled parents, in world space.
#include <gtest/gtest.h>

#include <vector>

#include "engine/World.h"

namespace ll::test {
namespace {

struct Level {
  Vec3 position;
  Vec3 euler;
  Vec3 scale{1, 1, 1};
};

// A chain of objects, the first a root; returns the last.
ObjectId chain(World& world, const std::vector<Level>& levels) {
  ObjectId parent;
  for (const Level& level : levels) {
    parent = world.create("n", parent);
    world.setLocalTransform(parent, level.position, Quat::euler(level.euler));
    world.setLocalScale(parent, level.scale);
  }
  return parent;
}

// The local position that puts `id` at world point p, from the parent's own world queries one by one:
// what a game saved or replayed before relies on, bit for bit.
Vec3 expectedLocal(const World& world, ObjectId id, Vec3 p) {
  ObjectId parent = world.node(id).parent;
  if (parent.none()) return p;
  Vec3 s = world.worldScale(parent);
  Vec3 local = world.worldRotation(parent).conjugate().rotate(p - world.worldPosition(parent));
  return {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0};
}

void expectSameBits(Vec3 actual, Vec3 expected) {
  EXPECT_EQ(actual.x, expected.x);
  EXPECT_EQ(actual.y, expected.y);
  EXPECT_EQ(actual.z, expected.z);
}

const std::vector<std::vector<Level>> kChains = {
    {{{1, 2, 3}, {}, {1, 1, 1}}},
    {{{4, 0, -2}, {}, {1, 1, 1}}, {{0.5f, 1, 0}, {}, {1, 1, 1}}},
    {{{1, 0, 0}, {0, 90, 0}, {2, 2, 2}}, {{0.3f, 0.7f, -1.1f}, {10, 0, 5}, {1, 1, 1}}},
    {{{-3, 1, 8}, {15, 30, 45}, {1, 3, 0.5f}},
     {{2, -1, 0}, {0, -60, 20}, {0.7f, 1, 2}},
     {{0.1f, 0.2f, 0.3f}, {}, {1, 1, 1}}},
    {{{0, 0, 0}, {}, {2, 0, 1}}, {{1, 1, 1}, {}, {1, 1, 1}}},  // a flattened parent: no division by its zero
};

TEST(WorldTransforms, TranslateAndSetWorldPositionMatchThePerQueryArithmeticUnderAnyParents) {
  const Vec3 d{0.25f, -1.5f, 3.75f}, target{7, -2, 0.5f};
  for (size_t i = 0; i < kChains.size(); ++i) {
    SCOPED_TRACE(i);
    World world;
    ObjectId id = chain(world, kChains[i]);
    Vec3 moved = expectedLocal(world, id, world.worldPosition(id) + d);
    world.translate(id, d);
    expectSameBits(world.node(id).position(), moved);
    Vec3 placed = expectedLocal(world, id, target);
    world.setWorldPosition(id, target);
    expectSameBits(world.node(id).position(), placed);
  }
}

// Exact up to rounding where the parents scale uniformly (worldScale is lossy otherwise).
TEST(WorldTransforms, TranslateMovesByTheOffsetInWorldSpace) {
  World world;
  ObjectId id = chain(world, kChains[2]);
  Vec3 before = world.worldPosition(id);
  world.translate(id, {1, 2, 3});
  Vec3 after = world.worldPosition(id);
  EXPECT_NEAR(after.x - before.x, 1, 1e-4f);
  EXPECT_NEAR(after.y - before.y, 2, 1e-4f);
  EXPECT_NEAR(after.z - before.z, 3, 1e-4f);
}

}  // namespace
}  // namespace ll::test
