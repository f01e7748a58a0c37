// PhysicsBench — the cost of one physics step: 200 colliders, 40 of them moving: 35 down three lanes, 5
// bodies at rest.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Physics.h"
#include "engine/World.h"

namespace ll {
namespace {

// The collider is written straight into the node, so refreshActivation comes after it, once the
// object is complete.
ObjectId addBox(World& world, const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
  ObjectId id = world.create(name);
  world.setLocalPosition(id, position);
  world.node(id).collider = BoxCollider{{}, size, trigger};
  world.refreshActivation(id);
  return id;
}

void BM_PhysicsStep(benchmark::State& state) {
  World world;
  addBox(world, "Floor", {0, -0.5f, 0}, {12, 1, 100});
  addBox(world, "Player", {0, 0.5f, -30}, {1, 1, 1}, true);
  // Odd props stand at x 6 and even ones at -6, so neighbours on one side are 1.2 apart and, being
  // 1 long, never overlap.
  for (int i = 0; i < 158; ++i)  // scenery beside the lanes and bonus zones across them
    addBox(world, "Prop" + std::to_string(i),
           {i % 2 ? 6.0f : -6.0f, 0.5f, -45.0f + 0.6f * static_cast<float>(i)}, {1, 1, 1}, i % 11 == 0);
  std::vector<ObjectId> movers;
  for (int i = 0; i < 35; ++i) {
    // i % 3 - 1 gives -1, 0 or 1, so the lanes lie at x -2, 0 and 2; movers sharing a lane start
    // 6.3 apart.
    float lane = static_cast<float>(i % 3 - 1) * 2;
    ObjectId id = addBox(world, "Mover" + std::to_string(i),
                         {lane, 0.5f, -40.0f + 2.1f * static_cast<float>(i)}, {1.2f, 1, 1.2f}, i % 4 == 0);
    movers.push_back(id);
  }
  for (int i = 0; i < 5; ++i) {
    // At x -4 a crate spans -4.5 to -3.5, clear of both the movers and the props, with its
    // underside level with the floor's top.
    ObjectId id = addBox(world, "Crate" + std::to_string(i), {-4, 0.5f, -20.0f + 10 * static_cast<float>(i)},
                         {1, 1, 1});
    world.node(id).body = RigidBodyData{};
  }
  Physics physics;
  std::vector<ContactEvent> events;
  const Vec3 gravity{0, -9.81f, 0};
  // The timed work includes placing the 35 movers as well as the physics step.
  auto step = [&] {
    for (ObjectId id : movers) {
      Vec3 p = world.node(id).position();
      p.z = p.z < -45 ? 45 : p.z - 0.3f;  // wraps like a lane object respawning at the far end
      world.setLocalPosition(id, p);
    }
    // Emptied each time so that events.size() counts one step's events only.
    events.clear();
    physics.step(world, gravity, 0.02f, events);
  };
  // Runs before the timed loop, which keeps first-step work out of the figure.
  step();
  size_t reported = 0, pairs = 0;
  for (auto _ : state) {
    step();
    reported += events.size();
    pairs += physics.overlapCount();
  }
  // One floor, one player, 158 props, 35 movers and 5 crates make 200, each with one collider.
  state.counters["colliders"] = static_cast<double>(world.liveCount());
  state.counters["participants"] = static_cast<double>(physics.participantCount());
  state.counters["pairs/step"] =
      benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kAvgIterations);
  state.counters["events/step"] =
      benchmark::Counter(static_cast<double>(reported), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStep);

}  // namespace
}  // namespace ll
