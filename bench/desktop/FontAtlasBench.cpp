// FontAtlasBench — what the text costs the window's start: reading the atlas the build baked, against
// baking it from the font as every start once did.
#include <benchmark/benchmark.h>

#include "font_baker/FontBaker.h"
#include "platform/font/FontAtlas.h"

namespace {

template <typename Load>
void time(benchmark::State& state, Load load) {
  for (auto _ : state) {
    ll::FontAtlas atlas;
    if (std::string error = load(atlas); !error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(atlas.pixels().data());
  }
}

void BM_FontAtlasReadBaked(benchmark::State& state) {
  time(state, [](ll::FontAtlas& atlas) { return atlas.load(LL_FONT_ATLAS); });
}
BENCHMARK(BM_FontAtlasReadBaked)->Unit(benchmark::kMillisecond);

void BM_FontAtlasBakeFromFont(benchmark::State& state) {
  time(state, [](ll::FontAtlas& atlas) {
    return ll::FontBaker::bakeFile(LL_FONT_FILE, ll::FontBaker::defaultCodepoints(), atlas);
  });
}
BENCHMARK(BM_FontAtlasBakeFromFont)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
