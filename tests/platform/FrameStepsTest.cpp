// Frame steps: a display's jittery frame times become exact steps of its period, in whole frames, and
// keep to the clock; a time with no display rhythm in it is played as measured.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/Random.h"
#include "platform/common/FrameSteps.h"

namespace ll::test {
namespace {

TEST(FrameSteps, AJitteryDisplayGivesAFewExactStepsThatKeepToTheClock) {
  struct Display {
    double rate;
    int frames;
    int distinct;  // the most different steps it may give
  };
  // Frames come at the display's beat; when each is seen jitters by up to a quarter millisecond.
  const Display displays[] = {{60, 3000, 1}, {144, 3000, 1}, {30, 600, 2}, {60, 600, 2}};
  FrameSteps steps;
  Random jitter(3);
  double clock = 0, seen = 0, played = 0;
  for (const Display& d : displays) {
    std::set<double> distinct;
    for (int i = 0; i < d.frames; ++i) {
      clock += 1.0 / d.rate;
      const double now = clock + jitter.floatIn(-0.00025f, 0.00025f);
      const double step = steps.next(now - seen);
      seen = now;
      played += step;
      distinct.insert(step);
      EXPECT_LE(std::fabs(step - 1.0 / d.rate), 0.0007) << d.rate << " Hz, frame " << i;
      EXPECT_LE(std::fabs(now - played), FrameSteps::kTolerance) << d.rate << " Hz, frame " << i;
    }
    EXPECT_LE(distinct.size(), static_cast<size_t>(d.distinct)) << d.rate << " Hz";
  }
}

TEST(FrameSteps, AHitchIsWholeFramesAndAnOddTimeIsPlayedAsMeasured) {
  FrameSteps steps;
  EXPECT_EQ(steps.next(1.0 / 144 + 0.0001), 1.0 / 144);
  EXPECT_EQ(steps.next(2.0 / 144 - 0.0001), 2.0 / 144) << "two display frames, not 72 Hz";
  EXPECT_EQ(steps.next(0.0537), 0.0537);
  EXPECT_EQ(steps.next(0.1), 0.1);
}

}  // namespace
}  // namespace ll::test
