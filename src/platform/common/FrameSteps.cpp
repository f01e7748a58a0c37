// FrameSteps — the steps a window or a page gives the engine.
#include "platform/common/FrameSteps.h"

namespace ll {

namespace {
constexpr double kRates[] = {60, 30, 120, 144, 75, 90, 100, 165, 240, 50, 72};  // frames a second
constexpr int kMostFrames = 4;  // a step of up to four display frames (a hitch) still snaps
double distance(double a, double b) {
  return a > b ? a - b : b - a;
}
}  // namespace

// Whole frames of the display's period (once known, so a 144 Hz display never snaps to 165 Hz), else a
// single frame of a common rate, which becomes the period; 0 when none is near.
double FrameSteps::snapped(double elapsed) {
  for (int frames = 1; frames <= kMostFrames && period_ > 0; ++frames)
    if (distance(elapsed, frames * period_) <= kTolerance) return frames * period_;
  for (double rate : kRates)
    if (distance(elapsed, 1.0 / rate) <= kTolerance) return period_ = 1.0 / rate;
  return 0;
}

// A display a little off its nominal rate (59.94 Hz) carries more and more, and every few dozen frames
// one step is played as measured, which puts it back on the clock.
double FrameSteps::next(double measured) {
  const double elapsed = measured + carried_;
  const double step = snapped(elapsed);
  if (step == 0) {  // no display rhythm in it: played as measured
    carried_ = 0;
    return measured;
  }
  carried_ = elapsed - step;
  return step;
}

}  // namespace ll
