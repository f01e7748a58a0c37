// SceneLoadBench — the game's scene read, expanded and built from its files, as a launch does it.
#include <benchmark/benchmark.h>

#include "engine/SceneLoader.h"
#include "engine/World.h"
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

}  // namespace
}  // namespace ll
