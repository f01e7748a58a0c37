// FrameSteps — the steps a window or a page gives the engine: a measured frame time within a fraction
// of a millisecond of a whole number of the display's frames becomes exactly that, the difference
// carried to the next frame. The game plays the same, time keeps to the clock, and a recording sees a
// few exact steps it stores as runs instead of a different one every frame.
//
// The display's period is first taken from the common rates (60, 144, 30 Hz...), then measured
// (DisplayPeriod): a display a little off its nominal rate (59.94 Hz) gets steps of its own period,
// which repeat for minutes, instead of a step played as measured every few dozen frames.
#pragma once

#include "platform/common/DisplayPeriod.h"

namespace ll {

class FrameSteps {
 public:
  static constexpr double kTolerance = 0.0004;  // seconds: well below the gap between common rates
  // Frames in a row off the beat that are still played as whole periods (a late frame: the carry takes
  // it back), and after how many the display is taken to have lost its rhythm.
  static constexpr int kPatience = 2, kLost = 8;

  double next(double measured);

 private:
  void recognise(double elapsed);
  double wholeFrames(double elapsed) const;
  double snapped(double elapsed, double frames, bool onBeat);
  void forget();
  static double commonRate(double elapsed);

  DisplayPeriod display_;
  double period_ = 0;  // the display's frame, once one is recognised
  double carried_ = 0;
  double drift_ = 0;  // the carry's running average: the period's error, without the jitter
  int offBeat_ = 0;   // frames in a row that were not within the tolerance of whole periods
};

}  // namespace ll
