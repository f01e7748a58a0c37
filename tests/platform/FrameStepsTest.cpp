// Frame steps: a display's jittery frame times become exact steps of its period, in whole frames, and
// keep to the clock; a display off its nominal rate gets steps of its measured period, which a
// recording keeps in a few runs; a time with no display rhythm in it is played as measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>

#include "engine/Random.h"
#include "engine/replay/MemoryPrefs.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayRecorder.h"
#include "platform/common/FrameSteps.h"
#include "support/DisplayBeats.h"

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
  EXPECT_EQ(steps.next(1.0 / 144 - 0.0003), 1.0 / 144);
  EXPECT_EQ(steps.next(0), 0) << "a frame seen twice after an early one: no step back in time";
}

// The replay file of a game that took these steps and nothing else.
class StepsRecording {
 public:
  StepsRecording() {
    ReplayRecorderDesc desc;
    desc.prefs = &prefs_;
    desc.storedValues = [this] { return prefs_.values(); };
    desc.finished = [this](Replay& replay) { bytes_ = ReplayFile::encode(replay).size(); };
    recorder_.emplace(std::move(desc));
    recorder_->sceneLoaded({}, "Game", 1);
  }
  void add(double step) {
    recorder_->frameBegins(step);
    recorder_->frameEnds();
  }
  size_t bytes() {
    recorder_->finish(0);
    return bytes_;
  }

 private:
  MemoryPrefs prefs_;
  std::optional<ReplayRecorder> recorder_;
  size_t bytes_ = 0;
};

TEST(FrameSteps, ADisplayOffItsNominalRateKeepsToTheClockInAFewRunsOfItsOwnPeriod) {
  struct Display {
    double rate;
    size_t mostBytes;  // of a replay file of ten minutes of its steps
  };
  const Display displays[] = {{60000.0 / 1001, 1024}, {60, 1024}, {144, 2048}, {30, 512}, {143.9, 2048}};
  for (const Display& d : displays) {
    FrameSteps steps;
    DisplayBeats beats{1.0 / d.rate};
    StepsRecording recording;  // ten minutes of it
    double played = 0, now = 0, worst = 0;
    const int frames = static_cast<int>(600 * d.rate);
    for (int i = 0; i < frames; ++i) {
      const double step = steps.next(beats.next(now));
      played += step;
      recording.add(step);
      worst = std::max(worst, std::fabs(now - played));
      const double whole = std::round(step * d.rate) / d.rate;
      ASSERT_LE(std::fabs(step - whole), 0.0025) << d.rate << " Hz, frame " << i << ": whole display frames";
    }
    EXPECT_LE(worst, 0.5 / d.rate) << d.rate << " Hz: play never drifts from the clock";
    const size_t bytes = recording.bytes();
    EXPECT_LE(bytes, d.mostBytes) << d.rate << " Hz";
    std::printf("%.3f Hz: ten minutes of steps in a %zu-byte replay, play within %.2f ms of the clock\n",
                d.rate, bytes, worst * 1000);
  }
}

// Steps from a display that changes its rate and then loses its beat altogether (no sync: any time at
// all) are played as measured, and a display with a beat again is recognised again.
TEST(FrameSteps, ADisplayThatLosesItsBeatIsPlayedAsMeasuredUntilItHasOneAgain) {
  FrameSteps steps;
  Random random(5);
  for (int i = 0; i < 200; ++i) steps.next(1.0 / 60);
  for (int i = 0; i < 50; ++i) {
    const double measured = 0.0005 + random.floatIn(0, 0.002f);  // no common rate is this fast
    EXPECT_EQ(steps.next(measured), measured) << i;
  }
  for (int i = 0; i < 20; ++i) steps.next(1.0 / 144);
  EXPECT_EQ(steps.next(1.0 / 144 + 0.0001), 1.0 / 144);
}

}  // namespace
}  // namespace ll::test
