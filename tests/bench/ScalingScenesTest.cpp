// ScalingScenesTest — the benchmarks' worlds do the work their figures are divided by: objects take part
// in physics, boxes move, and pairs begin and end. A scene that stops moving its boxes (a transform
// written past the world's move stamps) or stops colliding fails here rather than reading fast.
#include <gtest/gtest.h>

#include "ScalingScenes.h"

namespace ll::bench {
namespace {

struct Crowded {
  const char* name;
  bool replace;
};

class CrowdedLanesTest : public ::testing::TestWithParam<Crowded> {};

TEST_P(CrowdedLanesTest, PairsBeginAndEndAmongMovingBoxes) {
  constexpr int kBoxes = 200;
  CrowdedLanes lanes(kBoxes, GetParam().replace);
  lanes.step();
  size_t events = 0;
  for (int i = 0; i < 20; ++i) {
    lanes.step();
    EXPECT_EQ(lanes.physics.participantCount(), static_cast<size_t>(kBoxes)) << "step " << i;
    // Each box overlaps its two neighbours in the lane (and, at the lanes' 2-unit spacing, none across):
    // about two pairs a box, never the pile-up of boxes left at one end.
    EXPECT_GT(lanes.physics.overlapCount(), kBoxes * 3 / 2) << "step " << i;
    EXPECT_LT(lanes.physics.overlapCount(), kBoxes * 3) << "step " << i;
    events += lanes.events.size();
  }
  EXPECT_GT(events, 20u) << "boxes overtaking each other begin contacts and trigger entries every step";
}

INSTANTIATE_TEST_SUITE_P(Scaling, CrowdedLanesTest,
                         ::testing::Values(Crowded{"moving", false}, Crowded{"replaced", true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(LanesTest, EveryObjectTakesPartAndTravels) {
  registerScalingKinds();
  constexpr int kObjects = 200;
  Lanes lanes(kObjects);
  ASSERT_TRUE(lanes.bench.ok());
  Engine& engine = lanes.bench.engine();
  const Vec3 start = engine.position(lanes.live.back());
  size_t pairs = 0, replaced = 0;
  for (int frame = 0; frame < 60; ++frame) {
    engine.frame();
    replaced += static_cast<size_t>(lanes.churn());
    // The lane objects, the floor and the zones (one per 20 objects), and the few replaced last frame,
    // which collide until their removal at the end of this one.
    const size_t all = kObjects + 1 + kObjects / 20;
    EXPECT_GE(engine.physics().participantCount(), all);
    EXPECT_LE(engine.physics().participantCount(), all + 8);
    pairs += engine.physics().overlapCount();
  }
  EXPECT_LT(engine.position(lanes.live.front()).z, start.z);
  EXPECT_GT(replaced, 10u) << "objects leave at the near end and come in at the far one";
  EXPECT_GT(pairs, 0u) << "objects pass through the zones";
}

TEST(LanesTest, TapRaysHitTheLanes) {
  registerScalingKinds();
  Lanes lanes(200);
  Engine& engine = lanes.bench.engine();
  const ObjectId hit = engine.physics().raycast(engine.world(), {0, 10, 30}, {0, -1, 0});
  ASSERT_FALSE(hit.none());
  EXPECT_NE(engine.world().node(hit).name, "Floor") << "the lane object above the floor is nearer";
}

}  // namespace
}  // namespace ll::bench
