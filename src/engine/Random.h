// Random — seeded, platform-independent random numbers: ints from [a, b), floats from [a, b].
#pragma once
#include <array>
#include <cstdint>

namespace ll {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  uint64_t next();  // 64 random bits
  int intIn(int a, int b);
  float floatIn(float a, float b);
  // The whole state, so that a recorded game can start from where its recording did.
  using State = std::array<uint64_t, 4>;
  State state() const { return s_; }
  void setState(const State& state) { s_ = state; }

 private:
  State s_;
};

}  // namespace ll
