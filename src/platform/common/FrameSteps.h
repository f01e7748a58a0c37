// FrameSteps — the steps a window or a page gives the engine: a measured frame time within a fraction
// of a millisecond of a whole number of the display's frames becomes exactly that, the difference
// carried to the next frame. The game plays the same, time keeps to the clock, and a recording sees a
// few exact steps it stores as runs instead of a different one every frame.
#pragma once

namespace ll {

class FrameSteps {
 public:
  static constexpr double kTolerance = 0.0004;  // seconds: well below the gap between common rates

  double next(double measured);

 private:
  double snapped(double elapsed);

  double period_ = 0;  // the display's frame, once one is recognised
  double carried_ = 0;
};

}  // namespace ll
