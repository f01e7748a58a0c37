// The portable trigonometry: accurate against the C library's double results, exact on a few pinned bit
// patterns (a build or library whose arithmetic differs fails here), and C's rules for the edge values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/Random.h"
#include "host/Trig.h"

namespace ll::test {
namespace {

// Checks the trig functions in two ways: by distance from a reference and by exact bits. The
// sampled test runs each function and its double counterpart on the same random inputs, then
// measures the gap as a count of floats. The other two tests compare raw bit patterns, so a result
// one float away fails there though the sampled test would accept it. NaN results are checked
// apart from both.
uint32_t bits(float v) {
  uint32_t b = 0;
  // Copying the bytes reads the pattern without breaking the aliasing rules, as a pointer cast
  // would.
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// Floats in order as integers, so that the difference counts the floats between two values.
int64_t ordered(float v) {
  const auto b = static_cast<int32_t>(bits(v));
  // Negative floats grow in magnitude as their bits grow, so the magnitude is negated to keep the
  // order. Both zeros map to 0: 0x80000000 gives 0 and 0x80000001 gives -1, next to it.
  return b < 0 ? -static_cast<int64_t>(b & 0x7fffffff) : b;
}

// The reference is rounded to float first, so 0 means the correctly rounded result, or a zero of
// either sign.
int64_t ulps(float a, double reference) {
  return std::llabs(ordered(a) - ordered(static_cast<float>(reference)));
}

struct Sampled {
  const char* name;
  std::function<float(float, float)> ours;
  std::function<double(double, double)> library;
  float lowX, highX, lowY, highY;  // y only for atan2
};

TEST(Trig, WithinAnUlpOfTheLibrarysDoubleResultOverAWideSample) {
  // The narrow rows cover what the wide ones barely touch: of 300000 samples over -1000 to 1000,
  // only about 3 fall within 0.01 of zero.
  const Sampled cases[] = {
      {"sin", [](float x, float) { return trig::sin(x); }, [](double x, double) { return std::sin(x); },
       -1000, 1000, 0, 0},
      {"sin near 0", [](float x, float) { return trig::sin(x); },
       [](double x, double) { return std::sin(x); }, -0.01f, 0.01f, 0, 0},
      {"cos", [](float x, float) { return trig::cos(x); }, [](double x, double) { return std::cos(x); },
       -1000, 1000, 0, 0},
      {"asin", [](float x, float) { return trig::asin(x); }, [](double x, double) { return std::asin(x); },
       -1, 1, 0, 0},
      {"asin near 1", [](float x, float) { return trig::asin(x); },
       [](double x, double) { return std::asin(x); }, 0.999f, 1, 0, 0},
      {"atan2", [](float x, float y) { return trig::atan2(y, x); },
       [](double x, double y) { return std::atan2(y, x); }, -4, 4, -4, 4},
      {"atan2 steep", [](float x, float y) { return trig::atan2(y, x); },
       [](double x, double y) { return std::atan2(y, x); }, -1e-3f, 1e-3f, -100, 100},
  };
  // One generator runs through all the rows, so adding or reordering rows changes the samples of
  // those after.
  Random random(7);
  for (const Sampled& c : cases) {
    int64_t worst = 0, beyondOne = 0;
    constexpr int kSamples = 300000;
    for (int i = 0; i < kSamples; ++i) {
      const float x = random.floatIn(c.lowX, c.highX), y = random.floatIn(c.lowY, c.highY);
      const int64_t off = ulps(c.ours(x, y), c.library(x, y));
      worst = std::max(worst, off);
      // Counts the misses, so a failure shows whether one sample or many went wrong.
      beyondOne += off > 1;
    }
    EXPECT_LE(worst, 1) << c.name;
    EXPECT_EQ(beyondOne, 0) << c.name;
  }
}

// The correctly rounded results (double results rounded to float, worked out apart from this code): any build
// that computes another bit fails.
TEST(Trig, PinnedBitPatterns) {
  struct Pin {
    const char* what;
    float value;
    uint32_t expected;
  };
  const Pin pins[] = {
      {"sin(0.5)", trig::sin(0.5f), 0x3ef57744u},       {"sin(100)", trig::sin(100.0f), 0xbf01a12eu},
      {"cos(2)", trig::cos(2.0f), 0xbed51133u},         {"cos(-0.1)", trig::cos(-0.1f), 0x3f7eb898u},
      {"asin(0.7)", trig::asin(0.7f), 0x3f468073u},     {"asin(-0.999)", trig::asin(-0.999f), 0xbfc35650u},
      {"atan2(1,-3)", trig::atan2(1, -3), 0x4034784bu}, {"atan2(-2,0.5)", trig::atan2(-2, 0.5f), 0xbfa9b465u},
      {"sin(-0)", trig::sin(-0.0f), 0x80000000u},       {"cos(-0)", trig::cos(-0.0f), 0x3f800000u},
      {"cos(0)", trig::cos(0.0f), 0x3f800000u},
  };
  for (const Pin& pin : pins) EXPECT_EQ(bits(pin.value), pin.expected) << pin.what;
}

TEST(Trig, EdgeValuesFollowC) {
  // These must be the floats nearest to the true values, since they are compared bit for bit.
  const float inf = std::numeric_limits<float>::infinity(), pi = 3.14159265f, halfPi = 1.57079637f;
  struct Edge {
    const char* what;
    float value, expected;
  };
  const Edge edges[] = {
      {"sin(-0)", trig::sin(-0.0f), -0.0f},
      {"cos(0)", trig::cos(0.0f), 1.0f},
      {"asin(1)", trig::asin(1.0f), halfPi},
      {"asin(-1)", trig::asin(-1.0f), -halfPi},
      {"asin(-0)", trig::asin(-0.0f), -0.0f},
      {"atan2(0,0)", trig::atan2(0.0f, 0.0f), 0.0f},
      {"atan2(-0,0)", trig::atan2(-0.0f, 0.0f), -0.0f},
      {"atan2(0,-0)", trig::atan2(0.0f, -0.0f), pi},
      {"atan2(-0,-1)", trig::atan2(-0.0f, -1.0f), -pi},
      {"atan2(1,0)", trig::atan2(1.0f, 0.0f), halfPi},
      {"atan2(-1,-0)", trig::atan2(-1.0f, -0.0f), -halfPi},
      {"atan2(1,inf)", trig::atan2(1.0f, inf), 0.0f},
      {"atan2(1,-inf)", trig::atan2(1.0f, -inf), pi},
      {"atan2(inf,inf)", trig::atan2(inf, inf), pi / 4},
      {"atan2(-inf,-inf)", trig::atan2(-inf, -inf), -3 * pi / 4},
  };
  // Comparing bits tells -0 from 0, which a float comparison calls equal.
  for (const Edge& e : edges) EXPECT_EQ(bits(e.value), bits(e.expected)) << e.what;
  // NaN has many bit patterns and never equals itself, so these cases can't go in the table.
  EXPECT_TRUE(std::isnan(trig::sin(inf)));
  EXPECT_TRUE(std::isnan(trig::asin(1.5f)));
  EXPECT_TRUE(std::isnan(trig::atan2(std::nanf(""), 1)));
  EXPECT_TRUE(std::isfinite(trig::sin(3e38f)));  // far out the phase is rough, but never undefined
}

}  // namespace
}  // namespace ll::test
