// DisplayBeats — frame times as a window sees them on a display: each beat seen up to a quarter
// millisecond early or late, one in 1000 seen 1.5 ms late, and one in 300 missed (the frame took two).
#pragma once
#include "engine/Random.h"

namespace ll::test {

struct DisplayBeats {
  double period;
  Random random{7};
  double beat = 0, seen = 0;
  // The next measured frame time; `now` is when its frame was seen.
  double next(double& now) {
    beat += period * (random.intIn(0, 300) == 0 ? 2 : 1);
    const double late = random.intIn(0, 1000) == 0 ? 0.0015 : 0;
    now = beat + late + random.floatIn(-0.00025f, 0.00025f);
    const double measured = now - seen;
    seen = now;
    return measured;
  }
};

}  // namespace ll::test
