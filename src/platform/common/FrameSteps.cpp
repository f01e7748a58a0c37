// FrameSteps — the steps a window or a page gives the engine.
#include "platform/common/FrameSteps.h"

#include <algorithm>
#include <cmath>

namespace ll {

namespace {
constexpr double kRates[] = {60, 30, 120, 144, 75, 90, 100, 165, 240, 50, 72};  // frames a second
constexpr double kSmoothing =
    1.0 / 16;  // of the carry: the drift shows through the jitter in a few dozen frames
}  // namespace

// A single frame of a common rate near `elapsed`, or 0.
double FrameSteps::commonRate(double elapsed) {
  for (double rate : kRates)
    if (std::fabs(elapsed - 1.0 / rate) <= kTolerance) return 1.0 / rate;
  return 0;
}

// How many whole periods `elapsed` is nearest, up to a hitch's length; 0 for none or more.
double FrameSteps::wholeFrames(double elapsed) const {
  if (period_ <= 0) return 0;
  const double frames = std::round(elapsed / period_);
  return frames >= 1 && frames <= DisplayPeriod::kMostFrames ? frames : 0;
}

double FrameSteps::next(double measured) {
  display_.observe(measured, period_);
  const double elapsed = measured + carried_;
  recognise(elapsed);
  const double frames = wholeFrames(elapsed);
  const bool onBeat = frames > 0 && std::fabs(elapsed - frames * period_) <= kTolerance;
  offBeat_ = onBeat ? 0 : std::min(offBeat_ + 1, kLost);
  if (frames > 0 && offBeat_ <= kPatience) return snapped(elapsed, frames, onBeat);
  // No beat in it (a stall, or a display that has lost its rhythm): played as measured, on the clock;
  // never a step back in time (a frame seen twice, after one a little late).
  if (offBeat_ == kLost) forget();
  const double step = std::max(elapsed, 0.0);
  carried_ = elapsed - step;
  drift_ = 0;
  return step;
}

// A time no frame of the display's period could take (well under one, or more than a hitch) that is one
// frame of a common rate is a display that changed its rate, or the first beat of one.
void FrameSteps::recognise(double elapsed) {
  if (period_ > 0 && elapsed >= 0.75 * period_ && elapsed <= (DisplayPeriod::kMostFrames + 0.5) * period_)
    return;
  if (const double rate = commonRate(elapsed); rate > 0) {
    forget();
    period_ = rate;
  }
}

// Whole periods, the rest carried: a late frame's lateness comes back as the next one is early by as
// much. The carry's average is the period's own error adding up; past half the tolerance the measured
// period takes over, and this step takes the average back, which puts play on the clock again.
double FrameSteps::snapped(double elapsed, double frames, bool onBeat) {
  double step = frames * period_;
  carried_ = elapsed - step;
  if (onBeat) drift_ += (carried_ - drift_) * kSmoothing;  // a late frame is no sign of the period's error
  if (std::fabs(drift_) > kTolerance / 2) {
    if (display_.period() > 0) period_ = display_.period();
    step += drift_;
    carried_ -= drift_;
    drift_ = 0;
  }
  return step;
}

void FrameSteps::forget() {
  period_ = carried_ = drift_ = 0;
  display_.reset();
}

}  // namespace ll
