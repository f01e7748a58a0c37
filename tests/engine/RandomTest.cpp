// The engine's random numbers: whole numbers from [a, b), every one of them drawn; reals from [a, b].
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>

#include "engine/Random.h"

namespace ll {
namespace {

// Fixed seeds make a run draw the same values again, so a failure can be repeated. The range tests
// draw in a loop and stop at the first value out of bounds; for the small ranges and the reals the
// draws are then judged as a whole, by the set of values seen or by the lowest and highest one.
TEST(Random, WholeNumbersComeFromTheHalfOpenRangeAndCoverIt) {
  struct Range {
    int a, b;
  };
  Random random(42);
  // The spawners' ranges ([0, 2), [1, 3), [0, 3)), a single value, and ranges across zero.
  for (Range r : {Range{0, 2}, Range{1, 3}, Range{0, 3}, Range{0, 1}, Range{-5, 5}, Range{-3, -1}}) {
    SCOPED_TRACE("[" + std::to_string(r.a) + ", " + std::to_string(r.b) + ")");
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int v = random.intIn(r.a, r.b);
      ASSERT_GE(v, r.a);
      ASSERT_LT(v, r.b);
      seen.insert(v);
    }
    // No draw lies outside the range, so for [-5, 5) a set smaller than 10 means a missed value.
    EXPECT_EQ(seen.size(), static_cast<size_t>(r.b - r.a)) << "every value of the range is drawn";
  }
}

TEST(Random, WholeNumbersOfAnEmptyOrHugeRangeStayInIt) {
  Random random(7);
  EXPECT_EQ(random.intIn(4, 4), 4);
  EXPECT_EQ(random.intIn(5, 2), 5);
  for (int i = 0; i < 1000; ++i) {
    // The width of this range, 2^32 - 1, does not fit in an int.
    const int v = random.intIn(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
}

TEST(Random, RealsComeFromTheClosedRangeAndReachBothEnds) {
  struct Range {
    float a, b;
  };
  Random random(3);
  for (Range r : {Range{0, 1}, Range{2, 4}, Range{-1.5f, 0.5f}, Range{30, 60}}) {
    SCOPED_TRACE(std::to_string(r.a) + " to " + std::to_string(r.b));
    float low = r.b, high = r.a;
    for (int i = 0; i < 20000; ++i) {
      const float v = random.floatIn(r.a, r.b);
      ASSERT_GE(v, r.a);
      ASSERT_LE(v, r.b);
      low = std::min(low, v);
      high = std::max(high, v);
    }
    // A thousandth of the width: for 30 to 60 the lowest draw must be below 30.03, where even
    // drawing puts about 20 of the 20000.
    const float near = (r.b - r.a) * 1e-3f;
    EXPECT_LT(low - r.a, near);
    EXPECT_LT(r.b - high, near);
  }
  EXPECT_EQ(random.floatIn(2.5f, 2.5f), 2.5f);
}

TEST(Random, OneSeedGivesOneSequence) {
  Random a(99), b(99), c(100);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int va = a.intIn(0, 1000);
    EXPECT_EQ(va, b.intIn(0, 1000));
    differs |= va != c.intIn(0, 1000);
  }
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace ll
