// DisplayPeriod — a display's real frame period, measured from the frame times a window or a page sees:
// a display sold as 60 Hz may beat at 59.94 Hz, and only the measure keeps steps snapped to it exact.
#pragma once
#include <cstdint>

namespace ll {

class DisplayPeriod {
 public:
  static constexpr int kMostFrames = 4;     // a frame time of up to four display frames (a hitch) counts
  static constexpr uint64_t kEnough = 120;  // display frames counted before the measure is believed

  // One measured frame time, judged against `guess` (the period as thought so far) until the measure is
  // believed, then against the measure itself: it counts as the nearest whole number of periods. A time
  // of none or of more than a hitch (a stall) breaks the count; the measure goes on after it.
  void observe(double measured, double guess);
  // The measured period, or 0 until enough frames are counted.
  double period() const;
  void reset() { *this = {}; }

 private:
  // The beats are fitted to a line (the time each was seen against its number), so that the jitter of
  // when each beat is seen, and a late one, weigh little: the slope is the period. Each unbroken stretch
  // of beats has a line of its own; the stretches share the slope.
  struct Fit {
    double beats = 0, time = 0;  // the last beat's number and time in its stretch
    double points = 0, meanBeat = 0, meanTime = 0, spread = 0, together = 0;
    void add(double beat, double seen);
  };
  Fit stretch_;
  double spread_ = 0, together_ = 0;  // of the stretches before this one
  uint64_t frames_ = 0;
};

}  // namespace ll
