// Physics on worlds built by hand: trigger order, contact-begin, resting bodies, forces, leaving
// objects, world boxes and tap rays.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Physics.h"
#include "engine/World.h"

namespace ll::test {
namespace {

constexpr Vec3 kGravity{0, -9.81f, 0};
// Fifty steps make one second, so 150 steps in a test are three seconds of motion.
constexpr float kDt = 0.02f;

using Events = std::vector<std::string>;

class PhysicsTest : public ::testing::Test {
 public:
  ObjectId box(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1}, bool trigger = false,
               ObjectId parent = {}) {
    ObjectId id = world.create(name, parent);
    Node& n = world.node(id);
    n.position = position;
    n.collider = BoxCollider{{}, size, trigger};
    // The node's fields are set directly, so activation is refreshed once they are in place. The
    // same call follows when a test turns a box into a template.
    world.refreshActivation(id);
    return id;
  }
  ObjectId zone(const std::string& name, Vec3 position, Vec3 size = {2, 2, 2}) {
    return box(name, position, size, true);
  }

  // One step's events as "enter Zone:Rock", "exit Zone:Rock" or "contact A:B".
  Events step() {
    std::vector<ContactEvent> events;
    physics.step(world, kGravity, kDt, events);
    Events out;
    for (const ContactEvent& e : events) {
      // Anything that is neither a contact nor an entry is printed as an exit, so a new event kind
      // would need its own branch here.
      const char* kind = e.kind == ContactEvent::Contact        ? "contact "
                         : e.kind == ContactEvent::TriggerEnter ? "enter "
                                                                : "exit ";
      out.push_back(kind + world.node(e.a).name + ":" + world.node(e.b).name);
    }
    return out;
  }
  Events steps(int count) {
    Events all;
    for (int i = 0; i < count; ++i)
      for (std::string& e : step()) all.push_back(std::move(e));
    return all;
  }

  World world;
  Physics physics;
};

TEST_F(PhysicsTest, ExitsComeBeforeEntriesWithinAStep) {
  // Created before A, so its pair sorts first: the order must come from the kind of event.
  ObjectId b = zone("B", {0, 0, 10});
  zone("A", {0, 0, 0});
  ObjectId rock = box("Rock", {0, 0, 0});
  box("Marker", {0.8f, 0.8f, 0}, {0.2f, 0.2f, 0.2f}, false, b);  // inside B's volume, but B's own child
  EXPECT_EQ(step(), (Events{"enter A:Rock"}));
  // One move takes Rock out of A and into B, so a single step has both an exit and an entry to put
  // in order.
  world.node(rock).position = {0, 0, 10};
  EXPECT_EQ(step(), (Events{"exit A:Rock", "enter B:Rock"}));
  EXPECT_EQ(step(), Events{});
}

TEST_F(PhysicsTest, ContactBeginsOnceAndOnlyWhenOneSideMoved) {
  // Wall ends at z 0.5 and Post starts at z 0, so they overlap from the first step. Late also lies
  // inside Wall's width but is inactive until later.
  box("Wall", {0, 0, 0}, {10, 2, 1});
  box("Post", {0, 0, 0.5f});
  ObjectId log = box("Log", {0, 0, 5});
  ObjectId late = box("Late", {3, 0, 0});
  world.setActive(late, false);
  EXPECT_EQ(step(), Events{}) << "the layout a scene is built with is placed, not moved";
  // Log now spans z 0.3 to 1.3, reaching into both Wall and Post. At 0.6 it spans 0.1 to 1.1 and
  // still touches both, so no pair begins anew.
  world.node(log).position = {0, 0, 0.8f};
  EXPECT_EQ(step(), (Events{"contact Wall:Log", "contact Post:Log"}));
  world.node(log).position = {0, 0, 0.6f};
  EXPECT_EQ(steps(3), Events{}) << "an overlap that goes on begins nothing";
  world.setActive(late, true);
  EXPECT_EQ(step(), (Events{"contact Wall:Late"})) << "an object that arrives counts as moving";
}

TEST_F(PhysicsTest, ABodyFallsThroughTriggersAndRestsOnAStaticFloor) {
  box("Floor", {0, 0, 0}, {10, 1, 10});
  zone("Zone", {0, 2, 0}, {4, 0.5f, 4});
  ObjectId crate = box("Crate", {0, 4, 0});
  world.node(crate).body = RigidBodyData{};
  // The crate's centre falls from 4 to 1, where its bottom meets the floor's top at 0.5. That
  // takes about 0.8 seconds, so most of the three seconds are spent resting, with no second
  // contact.
  EXPECT_EQ(steps(150), (Events{"enter Zone:Crate", "exit Zone:Crate", "contact Floor:Crate"}));
  EXPECT_NEAR(Physics::worldBox(world, crate).min.y, 0.5f, 1e-4f);
  EXPECT_EQ(world.node(crate).body->velocity.y, 0.0f);
}

TEST_F(PhysicsTest, AForceActsForOneStep) {
  ObjectId puck = box("Puck", {0, 0, 0});
  // The body has mass 2, no gravity, no velocity and a force of 10 along x. One step adds 10 / 2 *
  // 0.02 = 0.1 to its velocity.
  world.node(puck).body = RigidBodyData{2, false, {}, {10, 0, 0}};
  step();
  const RigidBodyData& body = *world.node(puck).body;
  EXPECT_FLOAT_EQ(body.velocity.x, 0.1f);
  EXPECT_EQ(body.force, Vec3{});
  step();
  EXPECT_FLOAT_EQ(body.velocity.x, 0.1f);
  // Velocity is updated before position, so the first step already moves the puck: two steps of
  // 0.1 * 0.02 give 0.004. Moving first would give 0.002.
  EXPECT_FLOAT_EQ(world.node(puck).position.x, 0.004f);
  EXPECT_EQ(body.velocity.y, 0.0f) << "a body without gravity keeps its height";
}

TEST_F(PhysicsTest, ObjectsThatStopTakingPartLeaveTheirPairsSilently) {
  struct Case {
    const char* name;
    std::function<void(PhysicsTest&, ObjectId)> change;
    Events next;
  };
  const Case cases[] = {
      {"deactivated", [](PhysicsTest& t, ObjectId id) { t.world.setActive(id, false); }, {}},
      {"removing", [](PhysicsTest& t, ObjectId id) { t.world.node(id).removing = true; }, {}},
      {"destroyed", [](PhysicsTest& t, ObjectId id) { t.world.destroy(id); }, {}},
      // The new object takes the freed slot; it is a newcomer, not the old pair going on.
      {"replaced",
       [](PhysicsTest& t, ObjectId id) {
         t.world.destroy(id);
         t.box("Rock", {0, 0, 0});
       },
       {"enter Zone:Rock"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world = World{};
    // Physics remembers overlapping pairs between steps, and a fresh world can hand out the same
    // ids again. Without this, a pair from the last case could hide the entry expected below.
    physics.clear();
    zone("Zone", {0, 0, 0});
    // Ghost sits inside Zone and would report an entry of its own if templates took part.
    ObjectId ghost = box("Ghost", {0, 0, 0});
    world.node(ghost).isTemplate = true;
    world.refreshActivation(ghost);
    ObjectId rock = box("Rock", {0, 0, 0});
    EXPECT_EQ(step(), (Events{"enter Zone:Rock"})) << "a template takes no part";
    c.change(*this, rock);
    EXPECT_EQ(step(), c.next);
    EXPECT_EQ(step(), Events{});
  }
}

TEST_F(PhysicsTest, WorldBoxFollowsTheParentsRotationAndScale) {
  ObjectId parent = world.create("Parent");
  world.node(parent).position = {1, 0, 0};
  world.node(parent).rotation = Quat::euler({0, 90, 0});
  world.node(parent).scale = {2, 2, 2};
  // The child's offset of 1 along z is doubled and turned onto x, putting its centre at 1 + 2 = 3.
  // Its size becomes 4 by 2 by 2, and the turn swaps x and z, giving x 2 to 4 and z -2 to 2.
  ObjectId child = box("Child", {0, 0, 1}, {2, 1, 1}, false, parent);
  Aabb b = Physics::worldBox(world, child);
  const float want[] = {2, -1, -2, 4, 1, 2};
  const float got[] = {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "bound " << i;
}

TEST_F(PhysicsTest, RaycastHitsTheNearestTakingPartBox) {
  // Far is created before Near, so returning the first box found would fail. Hidden is closer than
  // both but inactive.
  box("Far", {0, 0, 10});
  box("Near", {0, 0, 5});
  world.setActive(box("Hidden", {0, 0, 2}), false);
  struct Ray {
    Vec3 origin, direction;
    float maxDistance;
    const char* hit;  // "" for none
  };
  // The first direction is not unit length. The limit of 4 stops short of Near's face at 4.5. The
  // ray from z 10 starts inside Far and hits it rather than Near, and a zero direction hits
  // nothing.
  const Ray rays[] = {
      {{0, 0, 0}, {0, 0, 3}, 1e6f, "Near"},  {{0, 0, 0}, {0, 0, -1}, 1e6f, ""}, {{0, 0, 0}, {0, 0, 1}, 4, ""},
      {{0, 0, 10}, {0, 0, -1}, 1e6f, "Far"}, {{0, 5, 0}, {0, 0, 1}, 1e6f, ""},  {{0, 0, 0}, {}, 1e6f, ""},
  };
  for (const Ray& r : rays) {
    ObjectId id = physics.raycast(world, r.origin, r.direction, r.maxDistance);
    EXPECT_EQ(id.none() ? std::string() : world.node(id).name, r.hit)
        << "from z " << r.origin.z << " along z " << r.direction.z << " within " << r.maxDistance;
  }
}

}  // namespace
}  // namespace ll::test
