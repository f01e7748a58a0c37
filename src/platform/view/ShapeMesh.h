// ShapeMesh — the low-poly geometry of each mesh shape, filling the unit box (-0.5..0.5 on each axis):
// round surfaces shade smoothly, edges and the rock's facets stay sharp.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/SceneData.h"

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
  // [1, 0.3, 1]; a plane is the box's bottom-to-top middle face, facing up; a rock is a lumpy boulder,
  // the same every time.
  static ShapeMesh build(Shape shape);

  // A point of a lathe's profile: (radius, y) and the surface's normal there, in the same plane.
  struct ProfilePoint {
    Vec2 at, normal;
  };

 private:
  void triangle(Vec3 a, Vec3 b, Vec3 c);      // flat: the face's own normal
  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d);  // a, b, c, d around the face
  void vertex(Vec3 p, Vec3 n);
  void smoothTriangle(uint16_t a, uint16_t b, uint16_t c);
  void box();
  void plane();
  // Each strip is smooth along itself; where two strips meet the edge is sharp.
  void lathe(const std::vector<std::vector<ProfilePoint>>& strips, int segments);
  void torus();
  void rock();
};

}  // namespace ll
