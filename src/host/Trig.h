// Trig — sine, cosine, arcsine and arctangent that give the same bits on every build and C library.
#pragma once

namespace ll::trig {

// Each is worked out in double precision with + - * / and square roots only, which IEEE 754 rounds
// exactly, and rounded once to float: within an ulp of the true value, and identical wherever the
// build keeps to IEEE arithmetic (no fused multiply-adds, no fast-math).
float sin(float radians);
float cos(float radians);
void sinCos(float radians, float& sine, float& cosine);
float asin(float x);
float atan2(float y, float x);

}  // namespace ll::trig
