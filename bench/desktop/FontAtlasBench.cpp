// FontAtlasBench — what the text costs the window's start: reading the atlas the build baked, against
// baking it from the font as every start once did.
#include <benchmark/benchmark.h>

#include "platform/desktop/FontAtlas.h"

namespace {

void load(benchmark::State& state, const char* path) {
  for (auto _ : state) {
    ll::FontAtlas atlas;
    if (std::string error = atlas.load(path); !error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(atlas.pixels().data());
  }
}

void BM_FontAtlasReadBaked(benchmark::State& state) {
  load(state, LL_FONT_ATLAS);
}
BENCHMARK(BM_FontAtlasReadBaked)->Unit(benchmark::kMillisecond);

void BM_FontAtlasBakeFromFont(benchmark::State& state) {
  load(state, LL_FONT_FILE);
}
BENCHMARK(BM_FontAtlasBakeFromFont)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
