// Random — seeded, platform-independent random numbers: ints from [a, b), floats from [a, b].
#pragma once
#include <cstdint>

namespace ll {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  uint64_t next();  // 64 random bits
  int intIn(int a, int b);
  float floatIn(float a, float b);

 private:
  uint64_t s_[4];
};

}  // namespace ll
