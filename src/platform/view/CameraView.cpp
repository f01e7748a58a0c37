// CameraView — the scene as the "Main Camera" object sees it.
#include "platform/view/CameraView.h"

#include <cmath>
#include <string>

namespace ll {

namespace {

ObjectId firstCamera(const World& world, ObjectId id) {
  const Node& n = world.node(id);
  if (!n.activeInHierarchy || n.isTemplate) return {};
  if (n.camera) return id;
  for (ObjectId child : n.children)
    if (ObjectId found = firstCamera(world, child); !found.none()) return found;
  return {};
}
// The scene is framed for a 9:16 screen: a wider window keeps its height and sees more at the sides, up
// to the widest aspect; beyond it the sides stay where they are and less is seen above and below. A
// narrower one keeps the lanes' width and sees more above and below.
float fieldFor(float designFov, float aspect, float widest) {
  constexpr float kDesignAspect = 9.0f / 16.0f;
  float keptWidth = 0;  // the aspect whose sides the view keeps
  if (aspect < kDesignAspect)
    keptWidth = kDesignAspect;
  else if (widest > kDesignAspect && aspect > widest)
    keptWidth = widest;
  else
    return designFov;
  const float halfTan = std::tan(designFov * kDegToRad * 0.5f) * keptWidth / aspect;
  return 2 * std::atan(halfTan) / kDegToRad;
}
}  // namespace

ObjectId CameraView::findCamera(const World& world, const std::string& name) {
  ObjectId main = name.empty() ? ObjectId{} : world.findActive(name);
  if (world.alive(main) && world.node(main).camera) return main;
  for (ObjectId root : world.roots())
    if (ObjectId found = firstCamera(world, root); !found.none()) return found;
  return {};
}

CameraView CameraView::of(const World& world, ObjectId camera, float aspect, float widest) {
  CameraView view;
  view.aspect_ = aspect > 0 ? aspect : view.aspect_;
  if (world.alive(camera) && world.node(camera).camera) {
    view.data_ = *world.node(camera).camera;
    view.position_ = world.worldPosition(camera);
    view.rotation_ = world.worldRotation(camera).normalized();
  }
  const CameraData& d = view.data_;
  float nearPlane = d.nearPlane > 0 ? d.nearPlane : 0.1f;
  float farPlane = d.farPlane > nearPlane ? d.farPlane : nearPlane + 1000;
  view.fov_ = fieldFor(d.fov > 1 && d.fov < 179 ? d.fov : 60, view.aspect_, widest);
  view.viewProjection_ = Mat4::perspective(view.fov_, view.aspect_, nearPlane, farPlane) *
                         Mat4::rigidInverse(view.position_, view.rotation_);
  return view;
}

void CameraView::ray(float u, float v, Vec3& origin, Vec3& direction) const {
  float t = std::tan(fov_ * kDegToRad * 0.5f);
  Vec3 local{(u * 2 - 1) * t * aspect_, (v * 2 - 1) * t, 1};
  Vec3 d = rotation_.rotate(local);
  origin = position_;
  direction = d * (1.0f / length(d));
}

}  // namespace ll
