// Math — quaternions and boxes for the runtime's transforms; Euler angles apply z, then x, then y.
#pragma once
#include <cmath>

#include "host/Trig.h"
#include "host/Vec3.h"

namespace ll {

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

inline float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(Vec3 a) {
  return std::sqrt(dot(a, a));
}
inline Vec3 scaleBy(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}

struct Quat {
  float w = 1, x = 0, y = 0, z = 0;

  static Quat axisAngle(Vec3 axis, float degrees) {
    float s = 0, c = 0;
    trig::sinCos(degrees * kDegToRad * 0.5f, s, c);
    return {c, axis.x * s, axis.y * s, axis.z * s};
  }
  // Rotation by Euler degrees: first about z, then about x, then about y.
  static Quat euler(Vec3 d) {
    return axisAngle({0, 1, 0}, d.y) * axisAngle({1, 0, 0}, d.x) * axisAngle({0, 0, 1}, d.z);
  }
  friend Quat operator*(Quat a, Quat b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
  }
  Quat conjugate() const { return {w, -x, -y, -z}; }
  Vec3 rotate(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
  }
  Quat normalized() const {
    float n = std::sqrt(w * w + x * x + y * y + z * z);
    return n > 0 ? Quat{w / n, x / n, y / n, z / n} : Quat{};
  }
  // Euler degrees in [0, 360) that rebuild this rotation with euler().
  Vec3 toEuler() const;
};

inline Vec3 Quat::toEuler() const {
  // Matrix entries of the rotation (row r, column c) needed for the z-x-y decomposition.
  float m12 = 2 * (y * z - w * x);
  float m02 = 2 * (x * z + w * y), m22 = 1 - 2 * (x * x + y * y);
  float m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z);
  float m00 = 1 - 2 * (y * y + z * z);
  float sx = -m12;
  sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
  float ex = trig::asin(sx), ey, ez;
  if (std::fabs(sx) < 0.9999f) {
    ey = trig::atan2(m02, m22);
    ez = trig::atan2(m10, m11);
  } else {  // gimbal lock: fold z into y
    ey = trig::atan2(-2 * (x * z - w * y), m00);
    ez = 0;
  }
  auto wrap = [](float r) {
    float d = r * kRadToDeg;
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 359.9995f) d = 0;
    return d;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

struct Aabb {
  Vec3 min, max;
  bool overlaps(const Aabb& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y && min.z < o.max.z &&
           o.min.z < max.z;
  }
};

}  // namespace ll
