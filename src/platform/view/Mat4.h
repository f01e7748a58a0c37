// Mat4 — column-major 4×4 matrices as OpenGL ES reads them, for transforms, cameras and picking rays.
#pragma once
#include <array>
#include <cmath>

#include "engine/Math.h"

namespace ll {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[col * 4 + row]

  float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
  float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
  const float* data() const { return m.data(); }

  friend Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, c);
        r.at(row, c) = s;
      }
    return r;
  }

  Vec3 transformPoint(Vec3 p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    return w != 0 ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
  }

  // Position, rotation and scale: scales first, then rotates, then moves.
  static Mat4 trs(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    Vec3 ax = q.rotate({1, 0, 0}) * s.x, ay = q.rotate({0, 1, 0}) * s.y, az = q.rotate({0, 0, 1}) * s.z;
    r.at(0, 0) = ax.x, r.at(1, 0) = ax.y, r.at(2, 0) = ax.z;
    r.at(0, 1) = ay.x, r.at(1, 1) = ay.y, r.at(2, 1) = ay.z;
    r.at(0, 2) = az.x, r.at(1, 2) = az.y, r.at(2, 2) = az.z;
    r.at(0, 3) = t.x, r.at(1, 3) = t.y, r.at(2, 3) = t.z;
    return r;
  }

  // The scene's axes: x right, y up, the camera looking along +z. Depth maps near..far to -1..1.
  static Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    Mat4 r;
    float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    r.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    r.at(2, 3) = -2 * farPlane * nearPlane / (farPlane - nearPlane);
    r.at(3, 2) = 1;
    r.at(3, 3) = 0;
    return r;
  }

  // The inverse of a rigid transform (rotation and translation only), as a camera's view needs.
  static Mat4 rigidInverse(Vec3 t, Quat q) {
    Quat inv = q.conjugate();
    Vec3 it = inv.rotate(t) * -1.0f;
    return trs(it, inv, {1, 1, 1});
  }
};

}  // namespace ll
