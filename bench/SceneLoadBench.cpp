// SceneLoadBench — the game's scene read, expanded and built from its files, as a launch does it.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchEngine.h"
#include "engine/World.h"
#include "engine/scene/SceneLoader.h"
#include "game/GameBehaviours.h"
#include "host/Registry.h"

namespace ll {
namespace {

// No cache, so every load parses and expands the files again, as the first load of a launch does; the
// parsed files are freed within the timing too, which a launch defers to its exit.
void BM_SceneLoad(benchmark::State& state) {
  registerGameBehaviours();
  size_t objects = 0;
  for (auto _ : state) {
    World world;
    SceneAssets assets;
    SceneLoadResult result =
        loadSceneFile(LL_SOURCE_DIR "/data/scenes/Game.json", world, assets, Registry::global(), nullptr);
    if (!result.ok) {
      state.SkipWithError(result.message().c_str());
      return;
    }
    objects = world.liveCount();
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

// A new game: the scene is loaded again from what the engine's cache kept of its files, the last game's
// world is taken down, and the new one's behaviours are created.
void BM_SceneReload(benchmark::State& state) {
  registerGameBehaviours();
  bench::NoPrefs prefs;
  OfflineAds ads;
  OfflineServices services;
  EngineDesc desc;
  desc.prefs = &prefs;
  desc.ads = &ads;
  desc.services = &services;
  Engine engine(desc);
  const std::string path = LL_SOURCE_DIR "/data/scenes/Game.json";
  if (SceneLoadResult first = engine.loadFile(path); !first.ok) {  // the launch's load, which parses
    state.SkipWithError(first.message().c_str());
    return;
  }
  const int64_t before = bench::allocationCount();
  for (auto _ : state) {
    SceneLoadResult result = engine.loadFile(path);
    if (!result.ok) {
      state.SkipWithError(result.message().c_str());
      return;
    }
  }
  state.counters["objects"] = static_cast<double>(engine.world().liveCount());
  state.counters["allocations"] = benchmark::Counter(static_cast<double>(bench::allocationCount() - before),
                                                     benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SceneReload)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ll
