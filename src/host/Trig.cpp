// Trig — sine, cosine, arcsine and arctangent that give the same bits on every build and C library.
#include "host/Trig.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace ll::trig {

namespace {

constexpr double kPiOver2 = 1.57079632679489655800e+00;
constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kPiOver2Low = 6.12323399573676603587e-17;  // pi/2 - kPiOver2

bool isNan(double v) {
  return v != v;
}
bool isInf(double v) {
  return v - v != 0 && !isNan(v);
}
// The sign bit itself, so that -0 counts as negative (atan2 tells the two zeros apart).
bool negative(double v) {
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits >> 63;
}
double withSignOf(double magnitude, double sign) {
  return negative(sign) ? -magnitude : magnitude;
}

// The kernels of the range [-pi/4, pi/4], with the classic minimax coefficients (fdlibm's).
double sinKernel(double x) {
  const double z = x * x;
  const double r = 8.33333333332248946124e-03 +
                   z * (-1.98412698298579493134e-04 +
                        z * (2.75573137070700676789e-06 +
                             z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)));
  return x + z * x * (-1.66666666666666324348e-01 + z * r);
}
double cosKernel(double x) {
  const double z = x * x;
  const double r = z * (4.16666666666666019037e-02 +
                        z * (-1.38888888888741095749e-03 +
                             z * (2.48015872894767294178e-05 +
                                  z * (-2.75573143513906633035e-07 +
                                       z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)))));
  return 1.0 - (0.5 * z - z * r);
}

// x = k * pi/2 + r with |r| <= pi/4, pi/2 taken in three parts so that k * part is exact while k is
// below 2^20. Further out x is first taken modulo the double nearest 2 pi (fmod is exact in every C
// library): rough in phase, but the same on every build.
void reduce(double x, double& r, int& quadrant) {
  constexpr double kTwoOverPi = 6.36619772367581382433e-01;
  constexpr double kPart1 = 1.57079632673412561417e+00, kPart2 = 6.07710050650619224932e-11,
                   kPart3 = 2.02226624879595063154e-21;
  constexpr double kFar = 1.0e6;
  if (x > kFar || x < -kFar) x = std::fmod(x, 2 * kPi);
  const double scaled = x * kTwoOverPi;
  const auto k = static_cast<int64_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
  const auto kd = static_cast<double>(k);
  r = ((x - kd * kPart1) - kd * kPart2) - kd * kPart3;
  quadrant = static_cast<int>(k & 3);
}

// atan(x) for x >= 0 (fdlibm's reduction to five intervals and its odd polynomial).
double atanPositive(double x) {
  static constexpr double kHigh[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                                     9.82793723247329054082e-01, 1.57079632679489655800e+00};
  static constexpr double kLow[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                                    1.39033110312309984516e-17, 6.12323399573676603587e-17};
  static constexpr double kT[] = {
      3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
      -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
      6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
      -3.65315727442169155270e-02, 1.62858201153657823623e-02};
  if (x >= 7.37869762948382064640e+19) return kPiOver2;  // 2^66: atan is pi/2 to double precision
  int id = -1;
  if (x >= 2.4375) {
    id = 3, x = -1.0 / x;
  } else if (x >= 1.1875) {
    id = 2, x = (x - 1.5) / (1.0 + 1.5 * x);
  } else if (x >= 0.6875) {
    id = 1, x = (x - 1.0) / (x + 1.0);
  } else if (x >= 0.4375) {
    id = 0, x = (2.0 * x - 1.0) / (2.0 + x);
  }
  const double z = x * x, w = z * z;
  const double s1 = z * (kT[0] + w * (kT[2] + w * (kT[4] + w * (kT[6] + w * (kT[8] + w * kT[10])))));
  const double s2 = w * (kT[1] + w * (kT[3] + w * (kT[5] + w * (kT[7] + w * kT[9]))));
  if (id < 0) return x - x * (s1 + s2);
  return kHigh[id] - ((x * (s1 + s2) - kLow[id]) - x);
}

// asin(x) for 0 <= x <= 1 (fdlibm's rational approximation, with the half-angle form above 0.5).
double asinPositive(double x) {
  auto ratio = [](double t) {
    const double p =
        t * (1.66666666666666657415e-01 +
             t * (-3.25565818622400915405e-01 +
                  t * (2.01212532134862925881e-01 +
                       t * (-4.00555345006794114027e-02 +
                            t * (7.91534994289814532176e-04 + t * 3.47933107596021167570e-05)))));
    const double q = 1.0 + t * (-2.40339491173441421878e+00 +
                                t * (2.02094576023350569471e+00 +
                                     t * (-6.88283971605453293030e-01 + t * 7.70381505559019352791e-02)));
    return p / q;
  };
  if (x < 0.5) return x + x * ratio(x * x);
  const double t = (1.0 - x) * 0.5, s = std::sqrt(t);
  return kPiOver2 - (2.0 * (s + s * ratio(t)) - kPiOver2Low);
}

}  // namespace

void sinCos(float radians, float& sine, float& cosine) {
  // Most turns are about one axis, so two of an Euler rotation's three angles are zero: what the
  // kernels give for it, without running them.
  if (radians == 0) {
    sine = radians;  // keeps the sign of a zero
    cosine = 1;
    return;
  }
  const double x = radians;
  if (isNan(x) || isInf(x)) {
    sine = cosine = std::numeric_limits<float>::quiet_NaN();
    return;
  }
  double r = 0;
  int quadrant = 0;
  reduce(x, r, quadrant);
  const double s = sinKernel(r), c = cosKernel(r);
  switch (quadrant) {
    case 0:
      sine = static_cast<float>(s), cosine = static_cast<float>(c);
      break;
    case 1:
      sine = static_cast<float>(c), cosine = static_cast<float>(-s);
      break;
    case 2:
      sine = static_cast<float>(-s), cosine = static_cast<float>(-c);
      break;
    default:
      sine = static_cast<float>(-c), cosine = static_cast<float>(s);
      break;
  }
}

float sin(float radians) {
  float s = 0, c = 0;
  sinCos(radians, s, c);
  return s;
}

float cos(float radians) {
  float s = 0, c = 0;
  sinCos(radians, s, c);
  return c;
}

float asin(float x) {
  const double v = x;
  if (isNan(v) || v > 1 || v < -1) return std::numeric_limits<float>::quiet_NaN();
  if (v == 0) return x;
  return static_cast<float>(withSignOf(asinPositive(v < 0 ? -v : v), v));
}

float atan2(float y, float x) {
  const double a = y, b = x;
  if (isNan(a) || isNan(b)) return std::numeric_limits<float>::quiet_NaN();
  double angle = 0;
  if (isInf(a) && isInf(b)) {
    angle = negative(b) ? 3 * kPi / 4 : kPi / 4;
  } else if (isInf(a) || (b == 0 && a != 0)) {
    angle = kPiOver2;
  } else if (isInf(b) || a == 0) {
    angle = negative(b) ? kPi : 0.0;
  } else {
    const double t = atanPositive((a < 0 ? -a : a) / (b < 0 ? -b : b));
    angle = negative(b) ? (kPi - t) + 2 * kPiOver2Low : t;
  }
  return static_cast<float>(withSignOf(angle, a));
}

}  // namespace ll::trig
