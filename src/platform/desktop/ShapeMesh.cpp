// ShapeMesh — the low-poly geometry of each mesh shape.
#include "platform/desktop/ShapeMesh.h"

#include <cmath>

#include "engine/Math.h"

namespace ll {

namespace {

// Builds each shape as a triangle list with flat normals. build() picks a maker: box() and lathe()
// go through quad() to triangle(), which finds the normal and turns the face outwards, while
// plane() and torus() append their vertices themselves because that outward test does not suit
// them. Round solids are a profile of (radius, y) points, written out or made by arc(), which
// lathe() spins about the y axis. Vertices are only appended, so an index stays valid once
// written.
constexpr int kRound = 16;  // segments around round shapes: low-poly, yet round enough for logs
constexpr float kPi = 3.14159265358979f;

// A vector too short to have a direction gives straight up rather than a division by zero.
Vec3 normalize(Vec3 v) {
  float n = length(v);
  return n > 1e-12f ? v * (1.0f / n) : Vec3{0, 1, 0};
}

// Quarter-circle arcs of the rounded shapes, as (radius, y) from the bottom up.
void arc(std::vector<Vec2>& out, float radius, float height, float centerY, float fromAngle, float toAngle,
         int steps) {
  // Both ends are included, so `steps` of 8 gives 9 points; `steps` must not be 0.
  for (int i = 0; i <= steps; ++i) {
    float a = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / static_cast<float>(steps);
    out.push_back({radius * std::cos(a), centerY + height * std::sin(a)});
  }
}

}  // namespace

void ShapeMesh::triangle(Vec3 a, Vec3 b, Vec3 c) {
  Vec3 n = cross(b - a, c - a);
  if (length(n) < 1e-9f) return;  // a pole or a point of a lathe
  n = normalize(n);
  // The centroid serves as the outward direction, which needs the shape centred on the origin.
  // Callers may therefore pass corners in either winding.
  if (dot(n, (a + b + c) * (1.0f / 3)) < 0) {  // every shape but the torus is convex about its centre
    std::swap(b, c);
    n = n * -1.0f;
  }
  // Indices are 16-bit, so a mesh must stay within 65536 vertices. The capsule, the largest here,
  // has 9 bands × 16 segments × 6, at most 864.
  auto base = static_cast<uint16_t>(vertices.size());
  for (Vec3 p : {a, b, c}) vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}});
  indices.insert(indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2)});
}

void ShapeMesh::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  triangle(a, b, c);
  triangle(a, c, d);
}

void ShapeMesh::box() {
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-0.5f, 0.5f}) {
      // Puts `side` on the fixed axis and u, v on the next two, wrapping round: for axis 1, u goes
      // to z and v to x.
      auto corner = [&](float u, float v) {
        float p[3];
        p[axis] = side;
        p[(axis + 1) % 3] = u;
        p[(axis + 2) % 3] = v;
        return Vec3{p[0], p[1], p[2]};
      };
      quad(corner(-0.5f, -0.5f), corner(0.5f, -0.5f), corner(0.5f, 0.5f), corner(-0.5f, 0.5f));
    }
}

void ShapeMesh::plane() {
  // Convexity about the centre cannot orient a flat face: it always faces up.
  auto base = static_cast<uint16_t>(vertices.size());
  // This order runs counter-clockwise seen from above, so the winding agrees with the upward
  // normal.
  for (Vec2 c : {Vec2{-0.5f, -0.5f}, Vec2{-0.5f, 0.5f}, Vec2{0.5f, 0.5f}, Vec2{0.5f, -0.5f}})
    vertices.push_back({{c.x, 0, c.y}, {0, 1, 0}});
  indices.insert(indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                                 static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
}

void ShapeMesh::lathe(const std::vector<Vec2>& profile, int segments) {
  auto at = [](Vec2 p, int seg, int count) {
    float a = 2 * kPi * static_cast<float>(seg) / static_cast<float>(count);
    return Vec3{p.x * std::cos(a), p.y, p.x * std::sin(a)};
  };
  // A profile radius of 0 makes two corners of the quad meet, and triangle() drops the empty half.
  // The last segment ends at a full turn, which closes the ring.
  for (int s = 0; s < segments; ++s)
    for (size_t i = 0; i + 1 < profile.size(); ++i)
      quad(at(profile[i], s, segments), at(profile[i], s + 1, segments), at(profile[i + 1], s + 1, segments),
           at(profile[i + 1], s, segments));
}

void ShapeMesh::torus() {
  constexpr float kMajor = 0.35f, kMinor = 0.15f;
  constexpr int kTube = 8;
  auto at = [](int seg, int ring) {
    float a = 2 * kPi * static_cast<float>(seg) / kRound, b = 2 * kPi * static_cast<float>(ring) / kTube;
    float r = kMajor + kMinor * std::cos(b);
    // Height uses 0.5 rather than kMinor so the ring fills the unit box; a y size of 0.3 brings it
    // back to 0.5 × 0.3 = 0.15.
    return Vec3{r * std::cos(a), 0.5f * std::sin(b), r * std::sin(a)};
  };
  for (int s = 0; s < kRound; ++s)
    for (int r = 0; r < kTube; ++r) {
      Vec3 a = at(s, r), b = at(s + 1, r), c = at(s + 1, r + 1), d = at(s, r + 1);
      // Orient against the tube's own centre line, the torus not being convex.
      float mid = 2 * kPi * (static_cast<float>(s) + 0.5f) / kRound;
      Vec3 center{kMajor * std::cos(mid), 0, kMajor * std::sin(mid)};
      Vec3 n = normalize(cross(b - a, c - a));
      // Swapping b and d reverses the winding but keeps the a–c diagonal that the indices split
      // along, so the normal must be taken again afterwards.
      if (dot(n, (a + c) * 0.5f - center) < 0) std::swap(b, d);
      n = normalize(cross(b - a, c - a));
      auto base = static_cast<uint16_t>(vertices.size());
      for (Vec3 p : {a, b, c, d}) vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}});
      indices.insert(indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                     base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
    }
}

ShapeMesh ShapeMesh::build(Shape shape) {
  ShapeMesh mesh;
  std::vector<Vec2> profile;
  switch (shape) {
    case Shape::Box:
      mesh.box();
      break;
    case Shape::Plane:
      mesh.plane();
      break;
    case Shape::Cylinder:
      mesh.lathe({{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}}, kRound);
      break;
    case Shape::Cone:
      mesh.lathe({{0, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}, kRound);
      break;
    case Shape::Sphere:
      arc(profile, 0.5f, 0.5f, 0, -kPi / 2, kPi / 2, 8);
      mesh.lathe(profile, kRound);
      break;
    case Shape::Capsule:
      arc(profile, 0.5f, 0.25f, -0.25f, -kPi / 2, 0, 4);
      // The lower arc ends at (0.5, -0.25) and this one starts at (0.5, 0.25), so lathe() joins
      // them with the straight side.
      arc(profile, 0.5f, 0.25f, 0.25f, 0, kPi / 2, 4);
      mesh.lathe(profile, kRound);
      break;
    case Shape::Torus:
      mesh.torus();
      break;
  }
  return mesh;
}

}  // namespace ll
