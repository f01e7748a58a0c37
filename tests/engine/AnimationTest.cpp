// Animators on a world built in code: transitions, clip ends and their events, speed, tracks.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Animation.h"

namespace ll {
namespace {

// Drives hand-built animator controllers one frame at a time and checks the current state, the
// clip time, the events raised and the values that tracks write to the world. The fixture owns the
// world, the clips and one animated object, and its build call has to come first, because it fills
// the assets and puts the animator in its entry state. After that a test changes triggers, flags
// or speed directly in the animator's data, advances some frames and reads the outcome from that
// same data and from the nodes.
constexpr float kFrame = 1.0f / 60;

// The clip's event keeps its default here. A test that wants one sets event.present on the copy in
// assets.clips once build has moved the clips there.
Clip clip(const std::string& name, float length, bool loop, std::vector<Track> tracks = {}) {
  Clip c;
  c.name = name;
  c.length = length;
  c.loop = loop;
  c.tracks = std::move(tracks);
  return c;
}

// State numbers are positions in the clip list given to build, and a from of -1 matches whatever
// state is current, the target included.
Transition onTrigger(int from, int to, const std::string& trigger) {
  Transition t;
  t.from = from;
  t.to = to;
  t.trigger = trigger;
  return t;
}

// The transition holds while the flag equals the given value. A flag that was never set counts as
// false, so a transition on false needs no entry in the map.
Transition onFlag(int from, int to, const std::string& flag, bool value) {
  Transition t;
  t.from = from;
  t.to = to;
  t.flag = flag;
  t.flagValue = value;
  return t;
}

// Neither a trigger nor a flag is set, so reaching the end of a non-looping clip is the only
// condition.
Transition onEnd(int from, int to) {
  Transition t;
  t.from = from;
  t.to = to;
  t.onEnd = true;
  return t;
}

// One animator on the object "Rig"; state i plays clip i.
class AnimationTest : public ::testing::Test {
 protected:
  // Call this once per test: the animator is tied to controller 0, so a second call would replace
  // the clips and append a controller that nothing uses.
  void build(std::vector<Clip> clips, std::vector<Transition> transitions, int entry = 0) {
    AnimatorController controller;
    for (size_t i = 0; i < clips.size(); ++i) {
      controller.stateNames.push_back(clips[i].name);
      controller.stateClips.push_back(static_cast<int>(i));
    }
    controller.entry = entry;
    controller.transitions = std::move(transitions);
    // The loop above has already copied the state names out of the clips, so they can be moved
    // from here on.
    assets.clips = std::move(clips);
    assets.controllers.push_back(std::move(controller));
    rig = world.create("Rig");
    world.node(rig).animator = AnimatorData{};
    world.node(rig).animator->controller = 0;
    world.refreshActivation(rig);
    Animation::reset(animator(), assets);
  }

  AnimatorData& animator() { return *world.node(rig).animator; }
  const std::string& state() { return Animation::stateName(animator(), assets); }
  // The name is only queued; nothing changes state until the next advance with a frame time above
  // zero.
  void trigger(const std::string& name) { animator().pendingTriggers.push_back(name); }
  // Advances the given number of frames and returns how many events they raised.
  size_t frames(int count, float dt = kFrame) {
    // The events are cleared before every advance, so the returned sum covers the whole run while
    // the events member holds just the last frame's.
    size_t raised = 0;
    for (int i = 0; i < count; ++i) {
      events.clear();
      animation.advance(world, assets, dt, events);
      raised += events.size();
    }
    return raised;
  }

  World world;
  SceneAssets assets;
  Animation animation;
  std::vector<AnimationEvent> events;
  ObjectId rig;
};

TEST_F(AnimationTest, TriggerFiresFromItsStateAndIsConsumed) {
  build({clip("A", 1, true), clip("B", 1, true), clip("C", 1, true)},
        {onTrigger(0, 1, "Go"), onTrigger(1, 2, "Next")});
  // Next is queued ahead of Go on purpose: a trigger that cannot fire yet must not block one
  // queued behind it.
  trigger("Next");
  frames(3);
  EXPECT_EQ(state(), "A") << "no transition from A uses Next";
  EXPECT_EQ(animator().pendingTriggers, std::vector<std::string>{"Next"}) << "it waits for one that does";

  trigger("Go");
  frames(1);
  EXPECT_EQ(state(), "B");
  // B does have a transition on Next, yet the frame that entered B did not also leave it. The
  // second change of state takes another advance.
  EXPECT_EQ(animator().pendingTriggers, std::vector<std::string>{"Next"}) << "only Go was consumed";
  frames(1);
  EXPECT_EQ(state(), "C");
  EXPECT_TRUE(animator().pendingTriggers.empty());
}

TEST_F(AnimationTest, AnyStateTriggerRestartsTheClipAndItsEvent) {
  // The -1 lets Punch fire while Punch is already the current state, which is what the second half
  // of the test needs.
  build({clip("Idle", 1, true), clip("Punch", 0.25f, false)}, {onTrigger(-1, 1, "Punch")});
  assets.clips[1].event.present = true;
  trigger("Punch");
  // The clip lasts 15 frames of the 30, so the 15 frames after its end must add no further event.
  EXPECT_EQ(frames(30), 1u);
  EXPECT_FLOAT_EQ(animator().time, 0.25f) << "a finished clip holds its last frame";

  trigger("Punch");
  frames(1);
  EXPECT_EQ(state(), "Punch");
  // Entering sets the time to 0 and the same advance then adds its frame, so one frame after the
  // trigger the time is kFrame and not 0.
  EXPECT_FLOAT_EQ(animator().time, kFrame) << "entering the state again starts its clip over";
  EXPECT_EQ(frames(30), 1u) << "and its end raises the event again";
}

TEST_F(AnimationTest, FlagTransitionsFollowTheFlagsValue) {
  build({clip("Closed", 1, true), clip("Open", 1, true)},
        {onFlag(-1, 1, "open", true), onFlag(1, 0, "open", false)});
  frames(2);
  EXPECT_EQ(state(), "Closed") << "a missing flag reads false";
  animator().flags["open"] = true;
  frames(10);
  EXPECT_EQ(state(), "Open");
  // All ten frames count, because the one that enters Open also advances its clip.
  EXPECT_NEAR(animator().time, 10 * kFrame, 1e-5f) << "a flag that keeps holding does not restart the state";
  animator().flags["open"] = false;
  frames(1);
  EXPECT_EQ(state(), "Closed");
}

TEST_F(AnimationTest, OnEndChainsThroughNonLoopingClips) {
  build({clip("In", 0.5f, false), clip("Hold", 0.25f, false), clip("Idle", 1, true)},
        {onEnd(0, 1), onEnd(1, 2), onEnd(2, 0)});
  // In lasts 0.5 s, which is 30 frames. Frame 30 reaches the end and frame 31 takes the
  // transition, so the end pose is seen for one frame.
  frames(29);
  EXPECT_EQ(state(), "In");
  frames(1);
  EXPECT_EQ(state(), "In") << "the last frame of In is still shown";
  frames(1);
  EXPECT_EQ(state(), "Hold");
  // Frame 31 already gave Hold its first step, so its 15 frames are used up at frame 45 and frame
  // 46 enters Idle.
  frames(15);
  EXPECT_EQ(state(), "Idle");
  // These 200 frames pass the end of the 1 s clip three times, and the transition from Idle back
  // to In must not fire at any of them.
  frames(200);
  EXPECT_EQ(state(), "Idle") << "a looping clip never ends";
}

// With a length of 0.5 and a dt of 0.2 the time goes 0.2, 0.4, 0.6, so lastFrame is 3.
struct EndCase {
  float length, dt;
  int lastFrame;  // the frame whose advance reaches the clip's end
};

class AnimationEventTest : public AnimationTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(AnimationEventTest, EventIsRaisedOnceAtTheLastFrame) {
  const EndCase c = GetParam();
  build({clip("Die", c.length, false)}, {});
  assets.clips[0].event.present = true;
  // When lastFrame is 1 this runs no frames at all, and the next line makes the very first
  // advance.
  EXPECT_EQ(frames(c.lastFrame - 1, c.dt), 0u);
  ASSERT_EQ(frames(1, c.dt), 1u);
  // Reading index 0 works because frames(1) leaves only that frame's events in the list.
  EXPECT_EQ(events[0].animatorObject, rig);
  EXPECT_FLOAT_EQ(animator().time, c.length) << "time clamps at the end";
  EXPECT_EQ(frames(20, c.dt), 0u);
}

// Frame times that sum to the end, sum to just short of it (1 s of 1/60 s frames in float), step past
// it, and overshoot it in one advance.
INSTANTIATE_TEST_SUITE_P(FrameTimes, AnimationEventTest,
                         ::testing::Values(EndCase{0.5f, kFrame, 30}, EndCase{1, kFrame, 60},
                                           EndCase{0.5f, 0.2f, 3}, EndCase{0.5f, 5.0f, 1}));

TEST_F(AnimationTest, SpeedScalesTimeAndZeroFreezes) {
  Track slide{"", TrackProperty::Position, {{0, {0, 0, 0}}, {1, {10, 0, 0}}}};
  build({clip("Belt", 1, true, {slide})}, {});
  animator().speed = 2;
  // Six frames are 0.1 s, doubled by the speed to 0.2 s, and the track moves 10 units per second,
  // which gives x = 2.
  frames(6);
  EXPECT_NEAR(world.node(rig).position().x, 2.0f, 1e-4f);

  animator().speed = 0;
  frames(30);
  EXPECT_NEAR(world.node(rig).position().x, 2.0f, 1e-4f);

  animator().speed = 1;
  EXPECT_EQ(frames(5, 0.0f), 0u);
  // The time is still the 0.2 s from the first six frames: neither speed 0 nor frame time 0 has
  // added to it.
  EXPECT_NEAR(animator().time, 0.2f, 1e-4f) << "frame time 0 moves nothing";
}

TEST_F(AnimationTest, ZeroFrameTimeHoldsPendingTriggers) {
  build({clip("A", 1, true), clip("B", 1, true)}, {onTrigger(0, 1, "Go")});
  trigger("Go");
  // A trigger raised while time stands still must be neither consumed nor dropped.
  frames(3, 0.0f);
  EXPECT_EQ(state(), "A");
  frames(1);
  EXPECT_EQ(state(), "B") << "the trigger fires once time runs again";
}

TEST_F(AnimationTest, OnlyActiveAnimatorsAdvanceAndSpawnedOnesJoin) {
  build({clip("Run", 10, true)}, {});
  frames(6);
  world.setActive(rig, false);
  frames(6);
  EXPECT_NEAR(animator().time, 0.1f, 1e-4f) << "a hidden animator stands still";

  ObjectId copy = world.create("Copy");
  // This animator never goes through Animation::reset, so advance itself has to bring it into its
  // entry state, and all six frames must count.
  world.node(copy).animator = AnimatorData{};
  world.node(copy).animator->controller = 0;
  world.refreshActivation(copy);
  frames(6);
  EXPECT_NEAR(world.node(copy).animator->time, 0.1f, 1e-4f);
}

TEST_F(AnimationTest, TracksInterpolateOntoTheirTargets) {
  // Paths are relative to the animated object: an empty one means Rig itself, and Arm/Weapon its
  // grandchild.
  build({clip("Swing", 1, true,
              {Track{"", TrackProperty::Alpha, {{0, {1}}, {0.5f, {0}}}},
               Track{"Arm", TrackProperty::Position, {{0, {0, 0, 0}}, {0.5f, {2, 4, -6}}, {1, {2, 4, -6}}}},
               Track{"Arm/Weapon", TrackProperty::Rotation, {{0, {0, 0, 0}}, {1, {80, 0, 0}}}},
               Track{"Arm/Missing", TrackProperty::Scale, {{0, {3, 3, 3}}}}})},
        {});
  // The children are created after build, so the tracks have to find their targets later than the
  // reset.
  ObjectId arm = world.create("Arm", rig);
  ObjectId weapon = world.create("Weapon", arm);
  world.node(rig).image = ImageData{};
  world.node(rig).text = TextData{};

  frames(15);  // t = 0.25
  // A quarter second is halfway between the keys at 0 and 0.5, so alpha is 0.5 and Arm stands at
  // half of (2, 4, -6). The alpha track drives both the image and the text.
  EXPECT_NEAR(world.node(rig).image->alpha, 0.5f, 1e-4f);
  EXPECT_NEAR(world.node(rig).text->alpha, 0.5f, 1e-4f);
  EXPECT_NEAR(world.node(arm).position().y, 2.0f, 1e-4f);
  EXPECT_NEAR(world.node(arm).position().z, -3.0f, 1e-4f);
  Vec3 euler = world.node(weapon).rotation().toEuler();
  // The rotation keys are a full second apart, so the same moment is a quarter of the way to 80
  // degrees.
  EXPECT_NEAR(euler.x, 20.0f, 1e-2f);
  // Arm exists but its child Missing does not. The scale of 3 must not land on the last object
  // found along the path.
  EXPECT_EQ(world.node(arm).scale(), (Vec3{1, 1, 1})) << "a track whose path names nothing is skipped";

  frames(60);  // looped once: t = 0.25 again
  EXPECT_NEAR(world.node(arm).position().z, -3.0f, 1e-3f);
  frames(30);  // t = 0.75, between two equal keys
  EXPECT_NEAR(world.node(arm).position().z, -6.0f, 1e-3f);
  EXPECT_NEAR(world.node(rig).image->alpha, 0.0f, 1e-4f) << "past the last key the value holds";
}

// Tracks that hold one value land exactly as sampling would give them, frame after frame, whatever else
// moved the object in between; a negative zero is no such value, as interpolating turns it into +0.
TEST_F(AnimationTest, TracksThatHoldOneValueLandExactly) {
  build({clip("Still", 1, true,
              {Track{"", TrackProperty::Position, {{0, {1.5f, -0.0f, 3}}, {1, {1.5f, -0.0f, 3}}}},
               Track{"", TrackProperty::Rotation, {{0, {18, 180, 0}}, {0.5f, {18, 180, 0}}}},
               Track{"", TrackProperty::Scale, {{0.25f, {2, 2, 2}}}},
               Track{"Arm", TrackProperty::Position, {{0, {0, 2, 3}}}}})},
        {});
  ObjectId arm = world.create("Arm", rig);
  // Ninety frames cover one and a half loops, so the checks also run before the scale's only key,
  // after the last rotation key and across the wrap.
  for (int frame = 0; frame < 90; ++frame) {
    if (frame % 2 == 0) {  // and on the other frames nothing moves them
      world.setLocalPosition(rig, {9, 9, 9});
      world.setLocalRotation(rig, Quat{});
      world.setLocalScale(rig, {5, 5, 5});
      // Negative zero compares equal to zero, so a check that skips the write when the position is
      // already equal would leave the wrong sign here.
      world.setLocalPosition(arm, {-0.0f, 2, 3});
    }
    frames(1);
    ASSERT_EQ(world.node(arm).position(), (Vec3{0, 2, 3})) << "frame " << frame;
    ASSERT_FALSE(std::signbit(world.node(arm).position().x)) << "a negative zero is not the value held";
    const Node& n = world.node(rig);
    ASSERT_EQ(n.position(), (Vec3{1.5f, 0, 3})) << "frame " << frame;
    ASSERT_FALSE(std::signbit(n.position().y)) << "past the first key a negative zero is sampled as +0";
    // The components are compared exactly, without a tolerance, against the conversion of the same
    // angles.
    const Quat q = Quat::euler({18, 180, 0});
    ASSERT_TRUE(n.rotation().w == q.w && n.rotation().x == q.x && n.rotation().y == q.y &&
                n.rotation().z == q.z);
    ASSERT_EQ(n.scale(), (Vec3{2, 2, 2}));
  }
}

// A clip held at its last frame leaves the object alone (no move stamp, so physics keeps the boxes
// below it), and puts the pose back as soon as something else moves it.
TEST_F(AnimationTest, AHeldPoseIsNotWrittenAgainUntilMoved) {
  build({clip("Raise", 0.5f, false,
              {Track{"", TrackProperty::Position, {{0, {0, 0, 0}}, {0.5f, {1, 2, 3}}}},
               Track{"", TrackProperty::Rotation, {{0, {0, 0, 0}}, {0.5f, {0, 90, 0}}}}})},
        {});
  const Quat held = Quat::euler({0, 90, 0});
  auto inPose = [&] {
    const Node& n = world.node(rig);
    return n.position() == Vec3{1, 2, 3} && n.rotation().w == held.w && n.rotation().x == held.x &&
           n.rotation().y == held.y && n.rotation().z == held.z;
  };
  frames(40);  // past the end
  ASSERT_TRUE(inPose());
  // The stamp is taken ten frames after the clip's end, when the pose has been written, so any
  // later change to it means another write.
  const uint64_t stamp = world.moves();
  frames(10);
  EXPECT_EQ(world.moves(), stamp) << "a pose already in place is written again";
  world.setLocalPosition(rig, {7, 7, 7});
  world.setLocalRotation(rig, Quat{});
  frames(1);
  EXPECT_TRUE(inPose()) << "the held pose is not put back after the object moved";
}

// A looping clip's time is the remainder std::fmod would give of the summed frame times.
TEST_F(AnimationTest, LoopingTimeWrapsAsTheRemainderOfItsLength) {
  build({clip("Loop", 0.3f, true)}, {});
  float expected = 0;
  // The frame times 0.6 and 1.0 span two and three whole lengths, so taking the length off once
  // would not pass. The comparison is exact, hence the sum is built up in the same float steps.
  for (float dt : {kFrame, 0.29f, 0.31f, 0.6f, 1.0f, kFrame}) {
    frames(1, dt);
    expected = std::fmod(expected + dt, 0.3f);
    ASSERT_EQ(animator().time, expected) << "after a frame of " << dt;
  }
}

}  // namespace
}  // namespace ll
