// DisplayPeriod — a display's real frame period, measured from the frame times a window or a page sees.
#include "platform/common/DisplayPeriod.h"

#include <cmath>

namespace ll {

// A least-squares line, one point at a time (Welford's way, steady over millions of points).
void DisplayPeriod::Fit::add(double beat, double seen) {
  points += 1;
  const double towardBeat = beat - meanBeat;
  meanBeat += towardBeat / points;
  meanTime += (seen - meanTime) / points;
  spread += towardBeat * (beat - meanBeat);
  together += towardBeat * (seen - meanTime);
}

void DisplayPeriod::observe(double measured, double guess) {
  const double reference = frames_ >= kEnough ? period() : guess;
  if (!(reference > 0)) return;
  const double frames = std::round(measured / reference);
  if (frames < 1 || frames > kMostFrames) {  // the stretch ends here; the next begins at the next beat
    spread_ += stretch_.spread;
    together_ += stretch_.together;
    stretch_ = {};
    return;
  }
  if (stretch_.points == 0) stretch_.add(0, 0);
  stretch_.beats += frames;
  stretch_.time += measured;
  stretch_.add(stretch_.beats, stretch_.time);
  frames_ += static_cast<uint64_t>(frames);
}

double DisplayPeriod::period() const {
  const double spread = spread_ + stretch_.spread;
  return frames_ >= kEnough && spread > 0 ? (together_ + stretch_.together) / spread : 0;
}

}  // namespace ll
