// ScalingBench — how the engine's costs grow with the world: spawning and removal, lanes at constant
// density with objects coming and going, crowded lanes full of overlapping pairs (moving, or replaced as
// they pass the end) and tap rays; 200 to 20,000.
#include <benchmark/benchmark.h>

#include <deque>
#include <string>
#include <vector>

#include "BenchEngine.h"
#include "engine/Physics.h"
#include "host/Registry.h"

namespace ll {
namespace {

constexpr float kSpacing = 3;  // between objects of one lane: a third of N per lane, N units long
constexpr float kLaneX[3] = {-2, 0, 2};

// Travels down its lane each physics step, like a log.
class Runner : public Behaviour {
 public:
  float speed = 20;
  void onStep() override { object().translate({0, 0, -speed * rt().stepTime()}); }
  static void bind(Binder<Runner>& b) { b.field("speed", &Runner::speed); }
};

// A lane object template, a floor, and one trigger zone across the lanes every 60 units of length.
std::string scalingScene(int objects) {
  std::string zones;
  const int count = std::max(1, objects / 20);
  for (int i = 0; i < count; ++i)
    zones += R"(,{"name":"Zone","position":[0,0.5,)" + std::to_string(static_cast<float>(i) * 60) +
             R"(],"collider":{"size":[6,1,1],"trigger":true}})";
  return R"({"scene":"Scaling","objects":[{"name":"Floor","position":[0,-0.5,0],"collider":{"size":[8,1,1e6]}})" +
         zones + R"(],"templates":[{"name":"Box","position":[0,0.5,0],"collider":{"size":[1.2,1,1.2]},
           "behaviours":[{"type":"Runner"}]}]})";
}

// A world of `objects` lane objects in three lanes, oldest (nearest the end) first.
struct Lanes {
  explicit Lanes(int objects)
      : bench(scalingScene(objects)), length(static_cast<float>(objects) / 3 * kSpacing) {
    templ = bench.any("Box");
    for (int i = 0; i < objects; ++i) spawn(static_cast<float>(i / 3) * kSpacing, i % 3);
    bench.engine().frame();
  }
  void spawn(float z, int lane) { live.push_back(bench.engine().spawn(templ, {kLaneX[lane], 0.5f, z}, {})); }
  // Objects past the near end go, and as many come in at the far end, as a spawner keeps a lane full.
  int churn() {
    Engine& engine = bench.engine();
    int replaced = 0;
    while (!live.empty() && engine.position(live.front()).z < 0) {
      engine.remove(live.front());
      live.pop_front();
      spawn(length, replaced++ % 3);
    }
    return replaced;
  }

  bench::BenchEngine bench;
  float length;
  ObjectId templ;
  std::deque<ObjectId> live;
};

void registerKinds() {
  Registry::global().add<Runner>("Runner");
}

// One spawn and one removal, with the frame end that carries the removal out; no physics step runs.
void BM_SpawnAndRemove(benchmark::State& state) {
  registerKinds();
  Lanes lanes(static_cast<int>(state.range(0)));
  Engine& engine = lanes.bench.engine();
  for (auto _ : state) {
    engine.remove(lanes.live.front());
    lanes.live.pop_front();
    lanes.spawn(lanes.length, 0);
    engine.frame(0);
  }
  state.counters["objects"] = static_cast<double>(engine.world().liveCount());
}
BENCHMARK(BM_SpawnAndRemove)->Arg(200)->Arg(2000)->Arg(20000);

// Frames of play with every object moving and colliding with the floor and zones, and about one object
// in three frames replaced. A flat "perObject" is a flat cost per object.
void BM_ConstantDensity(benchmark::State& state) {
  registerKinds();
  const int objects = static_cast<int>(state.range(0));
  Lanes lanes(objects);
  Engine& engine = lanes.bench.engine();
  int64_t replaced = 0;
  for (auto _ : state) {
    engine.frame();
    replaced += lanes.churn();
  }
  state.counters["perObject"] =
      benchmark::Counter(static_cast<double>(objects),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["replaced/frame"] =
      benchmark::Counter(static_cast<double>(replaced), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ConstantDensity)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Lanes packed so tight that each box overlaps its neighbours, half of them overtaking the other half, so
// pairs begin and end every step. A box that passes the near end goes back to the far end, or, with
// `replace`, is removed and a new one takes its place there, so pairs with newcomers begin too.
struct CrowdedLanes {
  CrowdedLanes(int objects, bool replacing)
      : length(static_cast<float>(objects) / 3 * 0.5f), replace(replacing) {
    for (int i = 0; i < objects; ++i) boxes.push_back(add(i, static_cast<float>(i / 3) * 0.5f));
  }
  ObjectId add(int i, float z) {
    ObjectId id = world.create("Box");
    world.node(id).position = {kLaneX[i % 3], 0.5f, z};
    world.node(id).collider = BoxCollider{{}, {1.2f, 1, 1.2f}, i % 7 == 0};
    world.refreshActivation(id);
    return id;
  }
  void step() {
    for (size_t i = 0; i < boxes.size(); ++i) {
      Vec3& p = world.node(boxes[i]).position;
      p.z -= (i / 3) % 2 ? 0.3f : 0.2f;
      if (p.z >= 0) continue;
      if (!replace) {
        p.z += length;
        continue;
      }
      const float z = p.z + length;
      world.destroy(boxes[i]);
      boxes[i] = add(static_cast<int>(i), z);
    }
    events.clear();
    physics.step(world, {0, -9.81f, 0}, 0.02f, events);
  }

  World world;
  Physics physics;
  std::vector<ObjectId> boxes;
  std::vector<ContactEvent> events;
  float length;
  bool replace;
};

// "perPair" is the step's cost per overlapping pair.
void crowdedLanes(benchmark::State& state, bool replace) {
  CrowdedLanes lanes(static_cast<int>(state.range(0)), replace);
  lanes.step();
  int64_t pairs = 0;
  for (auto _ : state) {
    lanes.step();
    pairs += static_cast<int64_t>(lanes.physics.overlapCount());
  }
  state.counters["pairs/step"] =
      benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kAvgIterations);
  state.counters["perPair"] = benchmark::Counter(static_cast<double>(pairs),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_CrowdedLanes(benchmark::State& state) {
  crowdedLanes(state, false);
}
BENCHMARK(BM_CrowdedLanes)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
void BM_CrowdedChurn(benchmark::State& state) {
  crowdedLanes(state, true);
}
BENCHMARK(BM_CrowdedChurn)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Tap rays straight down onto the lanes, at points spread along their length, between frames of play.
void BM_Raycast(benchmark::State& state) {
  registerKinds();
  Lanes lanes(static_cast<int>(state.range(0)));
  Engine& engine = lanes.bench.engine();
  int64_t hits = 0, rays = 0;
  for (auto _ : state) {
    const float z = static_cast<float>(rays * 7919 % 1000) / 1000 * lanes.length;
    const float x = kLaneX[rays % 3];
    hits += !engine.physics().raycast(engine.world(), {x, 10, z}, {0, -1, 0}).none();
    ++rays;
  }
  state.counters["hits"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(rays));
}
BENCHMARK(BM_Raycast)->Arg(200)->Arg(2000)->Arg(20000);

}  // namespace
}  // namespace ll
