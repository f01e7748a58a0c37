// ScalingBench — how the engine's costs grow with the world: spawning and removal, lanes at constant
// density with objects coming and going, crowded lanes full of overlapping pairs (moving, or replaced as
// they pass the end) and tap rays; 200 to 20,000. Each reports the counters that show it did its work
// (objects, participants, pairs); ScalingScenesTest checks them at a small size.
#include <benchmark/benchmark.h>

#include "ScalingScenes.h"

namespace ll {
namespace {

using bench::CrowdedLanes;
using bench::Lanes;

constexpr float kLaneX[3] = {-2, 0, 2};

// One spawn and one removal, with the frame end that carries the removal out; no physics step runs.
void BM_SpawnAndRemove(benchmark::State& state) {
  bench::registerScalingKinds();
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
  bench::registerScalingKinds();
  const int objects = static_cast<int>(state.range(0));
  Lanes lanes(objects);
  Engine& engine = lanes.bench.engine();
  int64_t replaced = 0, participants = 0, pairs = 0;
  for (auto _ : state) {
    engine.frame();
    replaced += lanes.churn();
    participants += static_cast<int64_t>(engine.physics().participantCount());
    pairs += static_cast<int64_t>(engine.physics().overlapCount());
  }
  state.counters["perObject"] =
      benchmark::Counter(static_cast<double>(objects),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["replaced/frame"] =
      benchmark::Counter(static_cast<double>(replaced), benchmark::Counter::kAvgIterations);
  state.counters["participants"] =
      benchmark::Counter(static_cast<double>(participants), benchmark::Counter::kAvgIterations);
  state.counters["pairs"] =
      benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ConstantDensity)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// "perPair" is the step's cost per overlapping pair; "began/step" shows the boxes really move.
void crowdedLanes(benchmark::State& state, bool replace) {
  CrowdedLanes lanes(static_cast<int>(state.range(0)), replace);
  lanes.step();
  int64_t pairs = 0, began = 0, participants = 0;
  for (auto _ : state) {
    lanes.step();
    pairs += static_cast<int64_t>(lanes.physics.overlapCount());
    participants += static_cast<int64_t>(lanes.physics.participantCount());
    began += static_cast<int64_t>(lanes.events.size());
  }
  state.counters["pairs/step"] =
      benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kAvgIterations);
  state.counters["participants"] =
      benchmark::Counter(static_cast<double>(participants), benchmark::Counter::kAvgIterations);
  state.counters["events/step"] =
      benchmark::Counter(static_cast<double>(began), benchmark::Counter::kAvgIterations);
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
  bench::registerScalingKinds();
  Lanes lanes(static_cast<int>(state.range(0)));
  Engine& engine = lanes.bench.engine();
  for (int i = 0; i < 3; ++i) engine.frame();  // physics steps, as in play
  int64_t hits = 0, rays = 0;
  for (auto _ : state) {
    const float z = static_cast<float>(rays * 7919 % 1000) / 1000 * lanes.length;
    const float x = kLaneX[rays % 3];
    hits += !engine.physics().raycast(engine.world(), {x, 10, z}, {0, -1, 0}).none();
    ++rays;
  }
  state.counters["hits"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(rays));
  state.counters["colliders"] = static_cast<double>(engine.world().activeColliders().size());
  state.counters["movedSinceStep"] = static_cast<double>(engine.world().moveLog().size());
}
BENCHMARK(BM_Raycast)->Arg(200)->Arg(2000)->Arg(20000);

}  // namespace
}  // namespace ll
