// CameraView — the scene as its camera sees it: view and projection for drawing, and the ray through a
// point of the screen for taps.
#pragma once
#include <string>

#include "engine/World.h"
#include "platform/view/Mat4.h"

namespace ll {

class CameraView {
 public:
  // The active object of that name with a camera (data/looks.json names it), else the first active
  // camera; none: a default view from above the origin so that a scene without a camera still shows
  // something.
  static ObjectId findCamera(const World& world, const std::string& name = {});
  // `aspect` is the window's width over its height; the camera's field of view is its height on a 9:16
  // screen. A window wider than `widest` (0: none is) sees what that aspect sees at the sides.
  static CameraView of(const World& world, ObjectId camera, float aspect, float widest = 0);

  const Mat4& viewProjection() const { return viewProjection_; }
  Vec3 position() const { return position_; }
  const CameraData& data() const { return data_; }
  // The ray through a point of the view given as fractions (0..1, x right, y up).
  void ray(float u, float v, Vec3& origin, Vec3& direction) const;

 private:
  CameraData data_;
  Vec3 position_{0, 10, -20};
  Quat rotation_ = Quat::euler({25, 0, 0});
  float aspect_ = 9.0f / 16.0f;
  float fov_ = 60;
  Mat4 viewProjection_;
};

}  // namespace ll
