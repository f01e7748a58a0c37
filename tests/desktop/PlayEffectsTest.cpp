// The effects answer each event with what it calls for, for as long as the looks say, and then stop:
// nothing lingers, piles up or touches the world.
#include <gtest/gtest.h>

#include "desktop/DesktopFixtures.h"
#include "platform/view/PlayEffects.h"

namespace ll {
namespace {

using Kind = PresentationEvent::Kind;

// Feeds hand-made PresentationEvents to PlayEffects and judges the result by what it would draw
// and how many particles are alive. take() starts effects from events and reads the World,
// update() ages them by a step in seconds, and addInstances() fills batches that instancesOf()
// packs and sums over the shapes into a Frame.
struct Frame {
  size_t opaque = 0, blended = 0;
};

Frame instancesOf(const PlayEffects& effects) {
  InstanceBatches batches;
  effects.addInstances(batches, CameraView{});
  batches.pack();
  Frame f;
  for (int shape = 0; shape < InstanceBatches::kShapes; ++shape) {
    f.opaque += batches.opaque(static_cast<Shape>(shape)).count;
    f.blended += batches.run(static_cast<Shape>(shape), InstanceBatches::kBlended).count;
  }
  return f;
}

TEST(PlayEffects, EachEventGetsItsBurstWhichEndsWithItsLife) {
  Looks looks;
  // The 14 is the particle count and the closing false puts them in the opaque run; the coin's 9
  // with true must come out as 9 blended.
  looks.logBroken = {{{0.8f, 0.5f, 0.2f, 1}}, 14, 0.5f, 8, 0.6f, -30, Shape::Box, false};
  looks.coinTaken = {{{1, 0.9f, 0.3f, 1}}, 9, 0.3f, 8, 0.4f, 5, Shape::Sphere, true};
  const struct {
    Kind kind;
    // ScoreGained is here to show that an event without a burst adds no instances.
    size_t opaque, blended;
  } cases[] = {{Kind::LogBroken, 14, 0}, {Kind::CoinTaken, 0, 9}, {Kind::ScoreGained, 0, 0}};
  World world;
  for (const auto& c : cases) {
    PlayEffects effects(looks);
    effects.take({{c.kind, {0, 30, 0}, 1}}, world);
    Frame f = instancesOf(effects);
    EXPECT_EQ(f.opaque, c.opaque) << static_cast<int>(c.kind);
    EXPECT_EQ(f.blended, c.blended) << static_cast<int>(c.kind);
    for (int i = 0; i < 60; ++i) effects.update(1.0f / 60);  // past every particle's longest life
    EXPECT_EQ(effects.particles(), 0u);
  }
}

TEST(PlayEffects, ABurstStormFillsThePoolAndNoMore) {
  Looks looks;
  // Twenty bursts of 64 ask for 1280 particles with no update between them, so none dies and the
  // count must stop exactly at the cap. If kMaxParticles grows beyond 1280, these numbers must
  // grow too.
  looks.rockHit.count = 64;
  PlayEffects effects(looks);
  World world;
  for (int i = 0; i < 20; ++i) effects.take({{Kind::RockHit, {}, 1}}, world);
  EXPECT_EQ(effects.particles(), PlayEffects::kMaxParticles);
}

TEST(PlayEffects, AStrikeSwingsAndALostLifeShakesForTheirTimeOnly) {
  Looks looks;
  PlayEffects effects(looks);
  World world;
  effects.take({{Kind::Strike, {0, 30, 0}, 1}, {Kind::LifeLost, {0, 30, 0}, 1}}, world);
  effects.update(0.01f);
  EXPECT_TRUE(effects.swinging());
  EXPECT_GT(instancesOf(effects).blended, 0u) << "the arc";
  const Vec2 shake = effects.screenOffset();
  // Either axis may move in either direction, so the sum of absolute values is what tells that
  // there is a shake at all.
  EXPECT_GT(std::abs(shake.x) + std::abs(shake.y), 0);
  EXPECT_LE(std::abs(shake.x), looks.shake.amplitude);
  // One step as long as the longer effect must end both; the 0.01 already spent puts the total
  // just past the end.
  effects.update(std::max(looks.swing.seconds, looks.shake.seconds));
  EXPECT_FALSE(effects.swinging());
  EXPECT_EQ(instancesOf(effects).blended, 0u);
  EXPECT_EQ(effects.screenOffset().x, 0);
}

// The bubble follows the game's own sign of immortality, shown while its image is.
TEST(PlayEffects, TheShieldShowsWhileTheCharacterIsImmortal) {
  World world;
  ObjectId characters = world.create("Characters");
  world.create("Duck", characters);
  ObjectId image = world.create("ImmortalityImage");
  test::settle(world);
  PlayEffects effects(Looks{});
  // No events are passed, because the shield follows the state of the world, read at each take().
  effects.take({}, world);
  EXPECT_FALSE(effects.shielded()) << "before the scene's names are known";
  Looks::Play names;
  names.characters = "Characters";
  names.immortality = "ImmortalityImage";
  effects.recognise(names);
  effects.take({}, world);
  EXPECT_TRUE(effects.shielded());
  // No burst or strike was started, so the single blended instance is the bubble.
  EXPECT_EQ(instancesOf(effects).blended, 1u);
  // Characters and its child stay active, so it is the hidden image alone that ends the shield.
  world.setActive(image, false);
  effects.take({}, world);
  EXPECT_FALSE(effects.shielded());
}

}  // namespace
}  // namespace ll
