// DesktopFigures — the window's own figures on a scene in play: CPU time of our code per frame (engine
// frame; drawing submitted), startup to the first frame, peak memory, and heap allocations per frame.
// Needs a display (xvfb-run works): ll_desktop_figures [SCENE] [FRAMES]
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/GameBehaviours.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/desktop/DesktopInput.h"

namespace {
std::atomic<long> allocations{0};
}

// Every allocation of the process goes through here; the driver's own (malloc) do not.
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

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
  for (int i = 0; i < 150 && app.running(); ++i) app.frame();  // the menu fades in
  app.input().activate();                                      // Enter: a game starts
  for (int i = 0; i < 120 && app.running(); ++i) app.frame();  // the camera moves into place

  Stats engine, render, allocs;
  for (Stats* s : {&engine, &render, &allocs}) s->values.reserve(static_cast<size_t>(frames));
  int zeroFrames = 0;
  // Only frames of play count: a game over freezes the engine and would flatter its figure.
  for (int i = 0; i < frames && app.running() && app.engine().timeScale() > 0; ++i) {
    if (i % 40 == 0) app.input().key(ll::KeyAction(i / 40 % 3));  // a player changing lanes
    long before = allocations.load();
    app.frame();
    long made = allocations.load() - before;
    engine.values.push_back(app.times().engine * 1000);
    render.values.push_back(app.times().render * 1000);
    allocs.values.push_back(static_cast<double>(made));
    zeroFrames += made == 0;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("scene            %s\n", scene.c_str());
  std::printf("frames measured  %zu (in play, lane keys every 40 frames)\n", engine.values.size());
  std::printf("startup          %.0f ms to the first frame on screen\n", startup * 1000);
  std::printf("engine frame     mean %.3f ms, 95th %.3f ms\n", engine.mean(), engine.percentile(0.95));
  std::printf("drawing submit   mean %.3f ms, 95th %.3f ms (our code and the GL calls; not the swap)\n",
              render.mean(), render.percentile(0.95));
  std::printf("allocations      mean %.2f per frame, %d of %zu frames with none, max %.0f\n", allocs.mean(),
              zeroFrames, allocs.values.size(), allocs.percentile(1.0));
  std::printf("peak memory      %.1f MiB resident\n", static_cast<double>(usage.ru_maxrss) / 1024);
  return 0;
}
