// BotBench — whole games as `lumberlanes bot` plays them: simulated time per real second, and heap
// allocations per frame of steady play.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "AllocationCounter.h"
#include "app/Bot.h"

namespace ll {
namespace {

BotOptions perfectPlayer(int games, double maxSeconds) {
  BotOptions options;
  options.scene = LL_SOURCE_DIR "/data/scenes/Game.json";
  options.games = games;
  options.seed = 1;
  options.reaction = 0;
  options.maxSeconds = maxSeconds;
  return options;
}

// The bot's last line: its summary of every game.
nlohmann::json summary(const std::string& out) {
  const size_t end = out.find_last_not_of('\n');
  const size_t start = out.rfind('\n', end);
  return nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1));
}

// The bot's own figures over five games of a perfect player (about 70 minutes of play).
void BM_BotGames(benchmark::State& state) {
  nlohmann::json figures;
  for (auto _ : state) {
    std::ostringstream out, err;
    if (runBot(perfectPlayer(5, 3600), out, err) != 0) state.SkipWithError("the bot failed");
    figures = summary(out.str());
  }
  state.counters["simSpeed"] = figures.value("simSpeed", 0.0);
  state.counters["usPerFrame"] = figures.value("usPerFrame", 0.0);
  state.counters["meanScore"] = figures.value("meanScore", 0.0);
}
BENCHMARK(BM_BotGames)->Unit(benchmark::kMillisecond)->Iterations(1);

// One game cut at two lengths: what the longer one allocates beyond the shorter is steady play alone,
// with loading, the menu and the game over counted in both and so left out. A first game warms the
// process up: what it fills once (behaviours' recycled memory, tables built on first use) is not play.
// Both lengths pass the bot's one progress line at 600 s of play, so its own printing cancels out too.
void BM_BotAllocationsPerFrame(benchmark::State& state) {
  constexpr double kShort = 610, kLong = 1190;
  auto allocationsOver = [](double seconds) {
    std::ostringstream out, err;
    const int64_t before = bench::allocationCount();
    runBot(perfectPlayer(1, seconds), out, err);
    return bench::allocationCount() - before;
  };
  allocationsOver(kShort);
  double perFrame = 0;
  for (auto _ : state)
    perFrame =
        static_cast<double>(allocationsOver(kLong) - allocationsOver(kShort)) / ((kLong - kShort) * 60);
  state.counters["allocsPerFrame"] = perFrame;
}
BENCHMARK(BM_BotAllocationsPerFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace ll
