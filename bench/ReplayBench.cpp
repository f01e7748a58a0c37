// ReplayBench — what recording costs a frame (time and heap allocations), and how fast and how small
// replays of real games are: a human-paced bot game with ads and bonuses, recorded and played again.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "app/Bot.h"
#include "engine/Random.h"
#include "engine/replay/MemoryPrefs.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/replay/ReplayRunner.h"
#include "engine/save/AtomicFile.h"
#include "platform/common/FrameSteps.h"

namespace ll {
namespace {

// Ten minutes of frames as a window on a 59.94 Hz display records them: each measured frame time (seen up
// to a quarter millisecond early or late, one frame in 300 dropped) made a step by FrameSteps and handed
// to the recorder, a press every half second and a services result after it, as a game that reports
// every point it scores does. The counters: the frames and bytes of each game's replay, the time and
// heap allocations a frame costs.
void BM_RecordingPerFrame(benchmark::State& state) {
  MemoryPrefs prefs({{"HighScore", 5}});
  size_t bytes = 0, runs = 0;
  ReplayRecorderDesc desc;
  desc.prefs = &prefs;
  desc.storedValues = [&prefs] { return prefs.values(); };
  desc.finished = [&bytes, &runs](Replay& replay) {
    bytes = ReplayFile::encode(replay).size();
    runs = replay.steps.size();
  };
  ReplayRecorder recorder(desc);
  constexpr int kFrames = 36000;  // ten minutes at 59.94 Hz, near enough
  std::vector<double> measured(kFrames);
  Random random(9);
  for (double beat = 0, seen = 0; double& m : measured) {
    beat += 1.001 / 60 * (random.intIn(0, 300) == 0 ? 2 : 1);
    const double now = beat + random.floatIn(-0.00025f, 0.00025f);
    m = now - seen;
    seen = now;
  }
  int64_t allocations = 0, frames = 0;
  double wall = 0;
  for (auto _ : state) {
    recorder.sceneLoaded({}, "Game", 1);
    FrameSteps steps;
    const int64_t before = bench::allocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFrames; ++frame) {
      recorder.frameBegins(steps.next(measured[frame]));
      if (frame % 30 == 0) recorder.input(ReplayInput::kPress, {3, 7}, false);
      if (frame % 30 == 1)
        recorder.delivered(ReplayNote::kServices, recorder.servicesCall(), {AdNotice::kLoaded});
      recorder.frameEnds();
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    allocations += bench::allocationCount() - before;
    frames += kFrames;
  }
  recorder.finish(0);
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["bytesPerGame"] = static_cast<double>(bytes);
  state.counters["stepRuns"] = static_cast<double>(runs);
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
