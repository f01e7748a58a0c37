// Physics on worlds built by hand: trigger order, contact-begin, resting bodies, forces, leaving
// objects, world boxes and tap rays; and on a random world that keeps changing, against a walk over every
// pair and every object.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/Physics.h"
#include "engine/World.h"

namespace ll::test {
namespace {

constexpr Vec3 kGravity{0, -9.81f, 0};
// At 0.02 s a step, 150 steps make three seconds of falling, and a force of 10 on a mass of 2 adds
// 10 / 2 * 0.02 = 0.1 to the velocity.
constexpr float kDt = 0.02f;

using Events = std::vector<std::string>;

// The members are public because the change functions in the tables below reach the world and
// box() through a PhysicsTest reference.
class PhysicsTest : public ::testing::Test {
 public:
  // Size is the full edge length, so a box of size 1 at y 0 has its top at 0.5. With a parent, the
  // position is local to that parent.
  ObjectId box(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1}, bool trigger = false,
               ObjectId parent = {}) {
    ObjectId id = world.create(name, parent);
    world.setLocalPosition(id, position);
    world.node(id).collider = BoxCollider{{}, size, trigger};
    world.refreshActivation(id);
    return id;
  }
  ObjectId zone(const std::string& name, Vec3 position, Vec3 size = {2, 2, 2}) {
    return box(name, position, size, true);
  }

  // One step's events as "enter Zone:Rock", "exit Zone:Rock" or "contact A:B".
  Events step() {
    std::vector<ContactEvent> events;
    // The names are looked up after the step, so an event can only be printed while both of its
    // objects still exist in the world.
    physics.step(world, kGravity, kDt, events);
    Events out;
    for (const ContactEvent& e : events) {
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
  // Marker spans 0.7 to 0.9 in x and y, while Rock reaches only 0.5, so Rock arriving at z 10
  // touches B but not Marker and adds no contact of its own.
  box("Marker", {0.8f, 0.8f, 0}, {0.2f, 0.2f, 0.2f}, false, b);  // inside B's volume, but B's own child
  EXPECT_EQ(step(), (Events{"enter A:Rock"}));
  world.setLocalPosition(rock, {0, 0, 10});
  // One move leaves A and enters B. Sorted by pair alone, B's entry would come first, since B was
  // created first.
  EXPECT_EQ(step(), (Events{"exit A:Rock", "enter B:Rock"}));
  EXPECT_EQ(step(), Events{});
}

TEST_F(PhysicsTest, ContactBeginsOnceAndOnlyWhenOneSideMoved) {
  // Wall covers z -0.5 to 0.5 and Post z 0 to 1, so the two overlap from the start. Late would
  // overlap Wall as well, but it is switched off before the first step.
  box("Wall", {0, 0, 0}, {10, 2, 1});
  box("Post", {0, 0, 0.5f});
  ObjectId log = box("Log", {0, 0, 5});
  ObjectId late = box("Late", {3, 0, 0});
  world.setActive(late, false);
  EXPECT_EQ(step(), Events{}) << "the layout a scene is built with is placed, not moved";
  // At z 0.8 Log covers 0.3 to 1.3 and reaches both Wall and Post. At 0.6 it still overlaps both,
  // so that later move must stay quiet.
  world.setLocalPosition(log, {0, 0, 0.8f});
  EXPECT_EQ(step(), (Events{"contact Wall:Log", "contact Post:Log"}));
  world.setLocalPosition(log, {0, 0, 0.6f});
  EXPECT_EQ(steps(3), Events{}) << "an overlap that goes on begins nothing";
  world.setActive(late, true);
  EXPECT_EQ(step(), (Events{"contact Wall:Late"})) << "an object that arrives counts as moving";
}

TEST_F(PhysicsTest, ABodyFallsThroughTriggersAndRestsOnAStaticFloor) {
  box("Floor", {0, 0, 0}, {10, 1, 10});
  zone("Zone", {0, 2, 0}, {4, 0.5f, 4});
  ObjectId crate = box("Crate", {0, 4, 0});
  world.node(crate).body = RigidBodyData{};
  // The crate's underside starts at 3.5, passes the zone at 2.25 to 1.75 and stops on the floor at
  // 0.5. Its top then lies at 1.5, below the zone, which is why the exit comes before the contact.
  EXPECT_EQ(steps(150), (Events{"enter Zone:Crate", "exit Zone:Crate", "contact Floor:Crate"}));
  EXPECT_NEAR(Physics::worldBox(world, crate).min.y, 0.5f, 1e-4f);
  EXPECT_EQ(world.node(crate).body->velocity.y, 0.0f);
}

TEST_F(PhysicsTest, AForceActsForOneStep) {
  ObjectId puck = box("Puck", {0, 0, 0});
  // Mass 2, no gravity, no starting velocity and a force of 10 along x.
  world.node(puck).body = RigidBodyData{2, false, {}, {10, 0, 0}};
  step();
  const RigidBodyData& body = *world.node(puck).body;
  EXPECT_FLOAT_EQ(body.velocity.x, 0.1f);
  EXPECT_EQ(body.force, Vec3{});
  step();
  EXPECT_FLOAT_EQ(body.velocity.x, 0.1f);
  // Both steps move the puck by 0.1 * 0.02 = 0.002, the first one included, so the velocity has to
  // be updated before the position.
  EXPECT_FLOAT_EQ(world.node(puck).position().x, 0.004f);
  EXPECT_EQ(body.velocity.y, 0.0f) << "a body without gravity keeps its height";
}

TEST_F(PhysicsTest, ObjectsThatStopTakingPartLeaveTheirPairsSilently) {
  // Next holds the events expected in the step right after the change. An empty list means that
  // not even an exit is reported.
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
    // World and physics must be reset together, or the pairs held from the previous case would be
    // compared with the objects of the new one.
    physics.clear();
    zone("Zone", {0, 0, 0});
    // Ghost lies inside the zone and on top of Rock, so if templates took part the first step
    // would report extra events.
    ObjectId ghost = box("Ghost", {0, 0, 0});
    world.node(ghost).isTemplate = true;
    world.refreshActivation(ghost);
    ObjectId rock = box("Rock", {0, 0, 0});
    EXPECT_EQ(step(), (Events{"enter Zone:Rock"})) << "a template takes no part";
    c.change(*this, rock);
    EXPECT_EQ(step(), c.next);
    // A second quiet step shows that the pair neither ends late nor begins twice.
    EXPECT_EQ(step(), Events{});
  }
}

TEST_F(PhysicsTest, WorldBoxFollowsTheParentsRotationAndScale) {
  ObjectId parent = world.create("Parent");
  world.setLocalPosition(parent, {1, 0, 0});
  world.setLocalRotation(parent, Quat::euler({0, 90, 0}));
  world.setLocalScale(parent, {2, 2, 2});
  ObjectId child = box("Child", {0, 0, 1}, {2, 1, 1}, false, parent);
  Aabb b = Physics::worldBox(world, child);
  // The child's offset (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0) and lands at (3, 0, 0)
  // after the parent's shift. Its size doubles to (4, 2, 2) and the quarter turn swaps x and z,
  // giving x 2 to 4, y -1 to 1 and z -2 to 2.
  const float want[] = {2, -1, -2, 4, 1, 2};
  const float got[] = {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "bound " << i;
}

// Boxes are kept from step to step while nothing above them moves: every kind of change to an ancestor
// must still carry the box along.
TEST_F(PhysicsTest, AColliderFollowsEveryChangeAboveIt) {
  struct Family {
    ObjectId grand, parent, child, other;
  };
  struct Change {
    const char* what;
    Vec3 landsAt;  // where the change takes the child
    void (*apply)(World&, const Family&);
  };
  // The child starts at (5, 0, 0) under unmoved parents. The last case expects setParent to keep
  // the local position: under Other at z 10 the child lands at (5, 0, 10) instead of staying where
  // it was.
  const Change changes[] = {
      {"moved parent",
       {5, 0, 10},
       [](World& w, const Family& f) {
         w.translate(f.parent, {0, 0, 10});
       }},
      {"moved grandparent",
       {5, 0, 10},
       [](World& w, const Family& f) {
         w.translate(f.grand, {0, 0, 10});
       }},
      {"placed parent",
       {5, 0, 10},
       [](World& w, const Family& f) {
         w.setWorldPosition(f.parent, {0, 0, 10});
       }},
      {"turned parent", Quat::euler({0, 90, 0}).rotate({5, 0, 0}),
       [](World& w, const Family& f) {
         w.setWorldRotation(f.parent, Quat::euler({0, 90, 0}));
       }},
      {"scaled parent",
       {10, 0, 0},
       [](World& w, const Family& f) {
         w.setLocalScale(f.parent, {2, 1, 1});
       }},
      {"new parent", {5, 0, 10}, [](World& w, const Family& f) { w.setParent(f.child, f.other); }},
  };
  for (const Change& c : changes) {
    world = World{};
    physics = Physics{};
    Family f;
    f.grand = world.create("Grand");
    f.parent = world.create("Parent", f.grand);
    f.child = box("Child", {5, 0, 0}, {1, 1, 1}, false, f.parent);
    f.other = world.create("Other");
    world.setLocalPosition(f.other, {0, 0, 10});
    world.refreshActivation(f.grand);
    world.refreshActivation(f.other);
    zone("Zone", c.landsAt, {0.5f, 0.5f, 0.5f});
    // This step must come before the change: it shows that the child starts outside the zone, and
    // it gives the physics a box that the change then makes out of date.
    EXPECT_EQ(step(), Events{}) << c.what;
    c.apply(world, f);
    EXPECT_EQ(step(), Events{"enter Zone:Child"}) << c.what;
  }
}

TEST_F(PhysicsTest, RaycastHitsTheNearestTakingPartBox) {
  box("Far", {0, 0, 10});
  box("Near", {0, 0, 5});
  world.setActive(box("Hidden", {0, 0, 2}), false);
  struct Ray {
    Vec3 origin, direction;
    float maxDistance;
    const char* hit;  // "" for none
  };
  // The first direction is not of unit length and must still hit. With a limit of 4 Near is
  // missed, as its face is at 4.5. A ray starting inside Far hits Far, and a zero direction hits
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

// Objects on a whole-unit grid, so boxes touch, coincide and tie for a ray; a third of them under rotated,
// scaled parents that collide too; some triggers. Each step moves, hides, shows, removes and adds some of
// them.
class RandomWorld : public PhysicsTest {
 public:
  void SetUp() override {
    for (int i = 0; i < 4; ++i) {
      ObjectId p = box("Parent" + std::to_string(i), gridPoint(), {2, 2, 2});  // never touches its own
      // Quarter turns keep the boxes aligned with the axes, so children of turned parents still
      // touch and tie with others.
      world.setLocalRotation(p, Quat::euler({0, 90.0f * static_cast<float>(i), 0}));
      world.setLocalScale(p, {1, static_cast<float>(1 + i % 2), 1});
      parents.push_back(p);
    }
    for (int i = 0; i < 60; ++i) add();
  }
  Vec3 gridPoint() {
    // The cast to int comes before the subtraction because the generator's result is unsigned and
    // would wrap below zero. Coordinates run from -4 to 4.
    auto coord = [&] { return static_cast<float>(static_cast<int>(rng() % 9) - 4); };
    return {coord(), coord(), coord()};
  }
  void add() {
    ObjectId parent = rng() % 3 == 0 ? parents[rng() % parents.size()] : ObjectId{};
    const float sizes[] = {1, 2, 1.5f};
    Vec3 size{sizes[rng() % 3], sizes[rng() % 3], sizes[rng() % 3]};
    // The running number keeps names unique, so an event string identifies one object even after
    // others were destroyed.
    objects.push_back(box("O" + std::to_string(named++), gridPoint(), size, rng() % 4 == 0, parent));
  }
  void change() {
    for (ObjectId& id : objects) {
      // Of 24 equally likely draws three move the object, one toggles it, one replaces it and 19
      // leave it alone. With 60 objects that is about a dozen changes a call.
      switch (rng() % 24) {
        case 0:
        case 1:
        case 2:
          world.setLocalPosition(id, gridPoint());
          break;
        case 3:
          world.setActive(id, !world.node(id).activeSelf);
          break;
        case 4:
          world.destroy(id);
          // Assigning through the reference puts the new id in the list, so no destroyed id stays
          // behind. Parents are kept in their own list and are not destroyed here.
          id = box("O" + std::to_string(named++), gridPoint(), {1, 1, 1}, rng() % 4 == 0);
          break;
        default:
          break;
      }
    }
  }

  // The rules over every pair of taking-part objects, with sorted sets for the pairs.
  Events bruteForceStep() {
    // Keyed by creation order, so the loops below visit objects and pairs in the order in which
    // the events are expected.
    std::map<uint64_t, ObjectId> now;
    std::map<uint64_t, Aabb> boxes;
    world.forEachInOrder([&](ObjectId id) {
      const Node& n = world.node(id);
      if (!n.collider || !n.activeInHierarchy || n.isTemplate) return;
      now[n.order] = id;
      boxes[n.order] = Physics::worldBox(world, id);
    });
    // True if a is an ancestor of b at any depth. The caller asks both ways round, since either
    // side may be the ancestor.
    auto related = [&](ObjectId a, ObjectId b) {
      for (ObjectId p = world.node(b).parent; !p.none(); p = world.node(p).parent)
        if (p == a) return true;
      return false;
    };
    std::set<std::pair<uint64_t, uint64_t>> pairs;
    for (auto a = now.begin(); a != now.end(); ++a)
      for (auto b = std::next(a); b != now.end(); ++b)
        if (boxes[a->first].overlaps(boxes[b->first]) && !related(a->second, b->second) &&
            !related(b->second, a->second))
          pairs.insert({a->first, b->first});
    auto name = [&](uint64_t order) { return world.node(now.at(order)).name; };
    auto trigger = [&](uint64_t order) { return world.node(now.at(order)).collider->trigger; };
    // An object seen in step 5, hidden in 6 and back in 7 has arrived, as 5 + 1 is not 7. In step
    // 1 everything arrives, yet nothing counts as moving. Otherwise any change of the box is
    // movement, including one caused by a parent.
    auto moving = [&](uint64_t order) {
      auto last = lastSeen.find(order);
      bool arrived = last == lastSeen.end() || last->second.first + 1 != stepCount;
      return arrived ? stepCount > 1
                     : !(last->second.second.min == boxes[order].min &&
                         last->second.second.max == boxes[order].max);
    };
    Events out;
    // The now.count checks must come before trigger(), whose at() throws for an object that no
    // longer takes part. Such pairs end silently, and so do pairs without a trigger.
    for (const auto& [a, b] : lastPairs)
      if (!pairs.count({a, b}) && now.count(a) && now.count(b) && (trigger(a) || trigger(b)))
        out.push_back("exit " + (trigger(a) ? name(a) + ":" + name(b) : name(b) + ":" + name(a)));
    for (const auto& [a, b] : pairs) {
      if (lastPairs.count({a, b})) continue;
      if (trigger(a) || trigger(b))
        out.push_back("enter " + (trigger(a) ? name(a) + ":" + name(b) : name(b) + ":" + name(a)));
      else if (moving(a) || moving(b))
        out.push_back("contact " + name(a) + ":" + name(b));
    }
    // Recorded only now, because moving() and the loops above still need the state of the previous
    // step.
    for (const auto& [order, box] : boxes) lastSeen[order] = {stepCount, box};
    lastPairs = pairs;
    ++stepCount;
    return out;
  }

  // The nearest hit over every object in creation order, the first one winning a tie.
  ObjectId bruteForceRay(Vec3 origin, Vec3 direction) {
    ObjectId best;
    float bestT = INFINITY;
    world.forEachInOrder([&](ObjectId id) {
      const Node& n = world.node(id);
      if (!n.collider || !n.activeInHierarchy || n.isTemplate) return;
      Aabb b = Physics::worldBox(world, id);
      // Starting at 0 makes a ray that begins inside a box hit at once, and rules out boxes that
      // lie wholly behind the origin.
      float enter = 0, leave = INFINITY;
      const float o[] = {origin.x, origin.y, origin.z}, d[] = {direction.x, direction.y, direction.z};
      const float lo[] = {b.min.x, b.min.y, b.min.z}, hi[] = {b.max.x, b.max.y, b.max.z};
      for (int i = 0; i < 3 && enter <= leave; ++i) {
        // A ray parallel to these faces is handled apart, since dividing by zero gives no usable
        // number when the origin lies on a face. It either misses or is not limited by this axis.
        if (d[i] == 0) {
          if (o[i] < lo[i] || o[i] > hi[i]) enter = INFINITY;
          continue;
        }
        float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
        // Along a negative direction the far face comes first, so the two distances are sorted
        // before use.
        enter = std::max(enter, std::min(t1, t2));
        leave = std::min(leave, std::max(t1, t2));
      }
      // The strict comparison keeps the earlier object on a tie. It also rejects an enter of
      // INFINITY, which would pass the first check while leave is still INFINITY.
      if (enter <= leave && enter < bestT) {
        best = id;
        bestT = enter;
      }
    });
    return best;
  }

  // One generator with a fixed seed feeds the world and the rays, so an added or removed draw
  // changes everything after it.
  std::mt19937 rng{14};
  std::vector<ObjectId> parents, objects;
  int named = 0;
  std::map<uint64_t, std::pair<uint64_t, Aabb>> lastSeen;  // order -> last step taken part in, box
  std::set<std::pair<uint64_t, uint64_t>> lastPairs;
  uint64_t stepCount = 1;
};

TEST_F(RandomWorld, EventsMatchAWalkOverEveryPair) {
  size_t events = 0;
  for (int i = 0; i < 200; ++i) {
    // The expected events are worked out exactly once before each step, which keeps the stored
    // pairs and the step count level with the physics. The first round runs before any change, so
    // it covers the initial layout.
    Events want = bruteForceStep();
    ASSERT_EQ(step(), want) << "step " << i;
    events += want.size();
    change();
  }
  EXPECT_GT(events, 400u) << "the world should keep pairs beginning and ending";
}

TEST_F(RandomWorld, RaysMatchAWalkOverEveryObject) {
  std::uniform_real_distribution<float> spread(-6, 6);
  box("Floor", {0, -6, 0}, {20, 1, 40});  // longer along z than the rest: the sweep looks at it apart
  int hits = 0;
  for (int i = 0; i < 40; ++i) {
    step();
    // Rays between steps see what moved since, parents and their subtrees included.
    change();
    // Rounds 0, 3, 6 and 9 move parents 0, 3, 2 and 1, so each of them gets its turn.
    if (i % 3 == 0) world.setLocalPosition(parents[static_cast<size_t>(i) % parents.size()], gridPoint());
    for (int r = 0; r < 30; ++r) {
      // Along z through grid points, where boxes share faces and tie; across z, as a tap straight down
      // does; or any way at all.
      Vec3 origin = r % 3 == 2 ? Vec3{spread(rng), spread(rng), spread(rng)} : gridPoint();
      // The two remainders combine: rays 0 and 3 run along -z and +z, ray 1 straight down, ray 4
      // down at a slant along (1, -1, 0), and rays 2 and 5 in random directions.
      Vec3 direction = r % 3 == 0   ? Vec3{0, 0, r % 2 ? 1.0f : -1.0f}
                       : r % 3 == 1 ? Vec3{r % 2 ? 0.0f : 1.0f, -1, 0}
                                    : Vec3{spread(rng), spread(rng), spread(rng)};
      // Backing off by ten times the direction lets the ray come in from a distance and still pass
      // through the chosen point.
      origin = origin - direction * 10;
      // The walk gets a unit direction and the raycast the raw one, so a match also shows that the
      // length does not change which object is hit.
      ObjectId want = bruteForceRay(origin, direction * (1 / length(direction)));
      ASSERT_EQ(physics.raycast(world, origin, direction), want) << "step " << i << " ray " << r;
      hits += !want.none();
    }
  }
  // Of the 1200 rays more than 500 must hit something, or the comparison could pass on misses
  // alone.
  EXPECT_GT(hits, 500);
}

}  // namespace
}  // namespace ll::test
