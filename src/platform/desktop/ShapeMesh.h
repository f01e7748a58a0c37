// ShapeMesh — the low-poly geometry of each mesh shape, filling the unit box (-0.5..0.5 on each axis),
// faceted: every face has its own vertices so the light shows its planes.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/SceneData.h"

namespace ll {

struct ShapeVertex {
  float position[3];
  float normal[3];
};

struct ShapeMesh {
  std::vector<ShapeVertex> vertices;
  std::vector<uint16_t> indices;

  // Cylinders and cones stand along y with the tip of a cone up; a capsule is a cylinder along y with
  // rounded ends (half-spheres at size [d, 2d, d]); a torus rings the y axis, its tube round at
  // [1, 0.3, 1]; a plane is the box's bottom-to-top middle face, facing up.
  static ShapeMesh build(Shape shape);

 private:
  void triangle(Vec3 a, Vec3 b, Vec3 c);
  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d);  // a, b, c, d around the face
  void box();
  void plane();
  void lathe(const std::vector<Vec2>& profile, int segments);  // (radius, y) pairs, bottom to top
  void torus();
};

}  // namespace ll
