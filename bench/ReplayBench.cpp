// ReplayBench — what recording costs a frame (time and heap allocations), and how fast and how small
// replays of real games are: a human-paced bot game with ads and bonuses, recorded and played again.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "AllocationCounter.h"
#include "app/Bot.h"
#include "engine/replay/MemoryPrefs.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/replay/ReplayRunner.h"
#include "engine/save/AtomicFile.h"

namespace ll {
namespace {

// Ten minutes of frames at 60 Hz as the engine reports them: a step each frame, a press every half
// second and a services result after it, as a game that reports every point it scores does.
void BM_RecordingPerFrame(benchmark::State& state) {
  MemoryPrefs prefs({{"HighScore", 5}});
  ReplayRecorderDesc desc;
  desc.prefs = &prefs;
  desc.storedValues = [&prefs] { return prefs.values(); };
  desc.finished = [](Replay&) {};
  ReplayRecorder recorder(desc);
  constexpr int kFrames = 60 * 600;
  int64_t allocations = 0, frames = 0;
  double wall = 0;
  for (auto _ : state) {
    recorder.sceneLoaded({}, "Game", 1);
    const int64_t before = bench::allocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFrames; ++frame) {
      recorder.frameBegins(1.0 / 60);
      if (frame % 30 == 0) recorder.input(ReplayInput::kPress, {3, 7}, false);
      if (frame % 30 == 1)
        recorder.delivered(ReplayNote::kServices, recorder.servicesCall(), {AdNotice::kLoaded});
      recorder.frameEnds();
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    allocations += bench::allocationCount() - before;
    frames += kFrames;
  }
  state.counters["nsPerFrame"] = wall * 1e9 / static_cast<double>(frames);
  state.counters["allocsPerFrame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_RecordingPerFrame)->Unit(benchmark::kMillisecond);

// A bot game at a human's reaction time, ads watched and bonuses bought, cut at twenty minutes: its
// replay's size per ten minutes of play, and the replay's speed headless.
void BM_ReplayGame(benchmark::State& state) {
  const std::string folder = (std::filesystem::temp_directory_path() / "ll-replay-bench").string();
  std::filesystem::remove_all(folder);
  BotOptions options;
  options.scene = LL_SOURCE_DIR "/data/scenes/Game.json";
  options.prefs = folder + "/save/prefs.dat";
  options.games = 1;
  options.seed = 4;
  options.reaction = 0.25;
  options.maxSeconds = 1200;
  options.ads = "watch";
  options.bonuses = true;
  options.record = folder;
  std::ostringstream out, err;
  if (runBot(options, out, err) != 0) return state.SkipWithError("the bot failed");
  const std::string bytes = AtomicFile(folder + "/game-1.llr").read().bytes;
  const ReplayFile::Decoded decoded = ReplayFile::decode(bytes);
  if (decoded.fault != ReplayFile::Decoded::kNone) return state.SkipWithError("the replay did not read back");
  ReplayRunDesc run;
  run.scenePath = options.scene;
  double wall = 0;
  bool matches = true;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    matches = runReplay(decoded.replay, run).status == ReplayOutcome::kMatches && matches;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double seconds = decoded.replay.result.seconds * static_cast<double>(state.iterations());
  state.counters["simSpeed"] = seconds / wall;
  state.counters["usPerFrame"] =
      wall * 1e6 / (decoded.replay.result.frames * static_cast<double>(state.iterations()));
  state.counters["playSeconds"] = decoded.replay.result.seconds;
  state.counters["bytesPer10Min"] = static_cast<double>(bytes.size()) * 600 / decoded.replay.result.seconds;
  state.counters["matches"] = matches;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReplayGame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace ll
