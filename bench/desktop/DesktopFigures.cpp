// DesktopFigures — the window's own figures on a scene in play: CPU time of our code per frame (engine
// frame; drawing submitted), startup to the first frame, peak memory, and heap allocations per frame, in
// early play and in steady play.
// Needs a display (xvfb-run works): ll_desktop_figures [SCENE] [FRAMES]
#include <sys/resource.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../AllocationCounter.h"
#include "app/BotPlayer.h"
#include "engine/Engine.h"
#include "game/GameBehaviours.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/view/PointerInput.h"

namespace {

struct Stats {
  std::vector<double> values;
  double mean() const {
    double s = 0;
    for (double v : values) s += v;
    return values.empty() ? 0 : s / static_cast<double>(values.size());
  }
  double percentile(double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
  }
};

// CPU time of this thread alone: llvmpipe's rasteriser threads are not in it.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// From the menu into a game, as a player would.
void startGame(ll::DesktopApp& app) {
  for (int i = 0; i < 150 && app.running(); ++i) app.frame();  // the menu fades in
  app.input().activate();                                      // Enter: a game starts
}

}  // namespace

int main(int argc, char** argv) {
  std::string scene = argc > 1 ? argv[1] : LL_SOURCE_DIR "/data/scenes/Game.json";
  const int frames = argc > 2 ? std::atoi(argv[2]) : 600;
  const std::string prefs = (std::filesystem::temp_directory_path() / "ll-desktop-figures.prefs").string();
  std::filesystem::remove(prefs);

  ll::DesktopOptions options;
  options.scene = scene;
  options.prefs = prefs;
  ll::registerGameBehaviours();
  ll::DesktopApp app(options);
  if (std::string error = app.open(); !error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  app.frame();
  const double startup = app.startupSeconds();
  startGame(app);
  // The bot plays, as the window's frames take real time and an idle character soon loses its lives.
  ll::BotPlayer bot(app.engine(), 0.1);
  bot.newGame();
  for (int i = 0; i < 120 && app.running(); ++i) {  // the camera moves into place
    app.frame();
    bot.act();
  }

  Stats engine, render, allocs, draws, cpu, wall;
  for (Stats* s : {&engine, &render, &allocs, &draws, &cpu, &wall})
    s->values.reserve(static_cast<size_t>(frames));
  int zeroFrames = 0;
  // Only frames of play count: a pause or a game over freezes the engine and would flatter its figure.
  for (int i = 0; i < frames && app.running() && app.engine().timeScale() > 0; ++i) {
    const int64_t before = ll::bench::allocationCount();
    const double cpuBefore = threadSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    app.frame();
    cpu.values.push_back((threadSeconds() - cpuBefore) * 1000);
    wall.values.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallBefore).count());
    const int64_t made = ll::bench::allocationCount() - before;
    engine.values.push_back(app.times().engine * 1000);
    render.values.push_back(app.times().render * 1000);
    draws.values.push_back(app.times().drawCalls);
    allocs.values.push_back(static_cast<double>(made));
    bot.act();
    zeroFrames += made == 0;
  }
  // Steady play: the lanes at their full pace and the world at its full size take minutes to reach, too
  // long to play in real frames, so in a new game a perfect bot plays them through engine frames alone.
  constexpr double kAhead = 300;
  app.engine().loadScene("Game");
  app.frame();
  startGame(app);
  ll::BotPlayer steadyBot(app.engine(), 0);
  steadyBot.newGame();
  for (int i = 0; i < kAhead * 60 && app.engine().timeScale() > 0; ++i) {
    app.engine().frame(1.0 / 60);
    steadyBot.act();
  }
  // A few real frames first: the drawing's lists meet the full world, and the services' answers to the
  // fast-forwarded minutes arrive all at once.
  for (int i = 0; i < 120 && app.running() && app.engine().timeScale() > 0; ++i) {
    app.frame();
    steadyBot.act();
  }
  Stats steady;
  steady.values.reserve(static_cast<size_t>(frames));
  int steadyZero = 0;
  for (int i = 0; i < frames && app.running() && app.engine().timeScale() > 0; ++i) {
    const int64_t before = ll::bench::allocationCount();
    app.frame();
    const int64_t made = ll::bench::allocationCount() - before;
    steady.values.push_back(static_cast<double>(made));
    steadyZero += made == 0;
    steadyBot.act();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("scene            %s\n", scene.c_str());
  std::printf("frames measured  %zu (in play, the bot playing)\n", engine.values.size());
  std::printf("startup          %.0f ms to the first frame on screen\n", startup * 1000);
  std::printf("engine frame     mean %.3f ms, 95th %.3f ms\n", engine.mean(), engine.percentile(0.95));
  std::printf("drawing submit   mean %.3f ms, 95th %.3f ms (our code and the GL calls; not the swap)\n",
              render.mean(), render.percentile(0.95));
  std::printf(
      "main thread CPU  mean %.3f ms, 95th %.3f ms per frame (the driver's share and the swap included)\n",
      cpu.mean(), cpu.percentile(0.95));
  std::printf("frame wall time  mean %.3f ms, 95th %.3f ms (llvmpipe's rasterising and the swap included)\n",
              wall.mean(), wall.percentile(0.95));
  std::printf("3D draw calls    mean %.1f per frame, max %.0f\n", draws.mean(), draws.percentile(1.0));
  std::printf("allocations      mean %.2f per frame, %d of %zu frames with none, max %.0f\n", allocs.mean(),
              zeroFrames, allocs.values.size(), allocs.percentile(1.0));
  std::printf(
      "allocations      steady: mean %.3f per frame, %d of %zu frames with none, max %.0f (after %.0f s of "
      "play)\n",
      steady.mean(), steadyZero, steady.values.size(), steady.percentile(1.0), kAhead);
  std::printf("peak memory      %.1f MiB resident\n", static_cast<double>(usage.ru_maxrss) / 1024);
  return 0;
}
