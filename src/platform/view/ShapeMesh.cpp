// ShapeMesh — the low-poly geometry of each mesh shape.
#include "platform/view/ShapeMesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Math.h"

namespace ll {

namespace {

using Strip = std::vector<ShapeMesh::ProfilePoint>;

constexpr int kRound = 16;  // segments around round shapes: low-poly, yet round enough for logs
constexpr float kPi = 3.14159265358979f;

Vec3 normalize(Vec3 v) {
  float n = length(v);
  return n > 1e-12f ? v * (1.0f / n) : Vec3{0, 1, 0};
}

Vec2 normalize2(Vec2 v) {
  float n = std::sqrt(v.x * v.x + v.y * v.y);
  return n > 1e-12f ? Vec2{v.x / n, v.y / n} : Vec2{0, 1};
}

// A straight piece of profile, bottom to top: its normal points away from the axis side it turns from.
Strip line(Vec2 from, Vec2 to) {
  Vec2 n = normalize2({to.y - from.y, from.x - to.x});
  return {{from, n}, {to, n}};
}

// An elliptic arc about (0, centerY) with half-axes (radius, height), normals true to the ellipse.
Strip arc(float radius, float height, float centerY, float fromAngle, float toAngle, int steps) {
  Strip out;
  for (int i = 0; i <= steps; ++i) {
    float a = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / static_cast<float>(steps);
    float c = std::cos(a), s = std::sin(a);
    out.push_back({{radius * c, centerY + height * s}, normalize2({c / radius, s / height})});
  }
  return out;
}

Strip joined(Strip a, const Strip& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A fixed pseudo-random value in 0..1 for a vertex number, so the rock looks the same every run.
float jitter(uint32_t i) {
  i = (i ^ 61u) ^ (i >> 16);
  i *= 9u;
  i ^= i >> 4;
  i *= 0x27d4eb2du;
  i ^= i >> 15;
  return static_cast<float>(i & 0xffffu) / 65535.0f;
}

}  // namespace

void ShapeMesh::vertex(Vec3 p, Vec3 n) {
  vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}});
}

void ShapeMesh::triangle(Vec3 a, Vec3 b, Vec3 c) {
  Vec3 n = cross(b - a, c - a);
  if (length(n) < 1e-9f) return;  // a pole or a point of a lathe
  n = normalize(n);
  if (dot(n, (a + b + c) * (1.0f / 3)) < 0) {  // every shape but the torus is convex about its centre
    std::swap(b, c);
    n = n * -1.0f;
  }
  auto base = static_cast<uint16_t>(vertices.size());
  for (Vec3 p : {a, b, c}) vertex(p, n);
  indices.insert(indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2)});
}

void ShapeMesh::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  triangle(a, b, c);
  triangle(a, c, d);
}

// Wound so that the face turns the way its vertices' normals do; slivers at a pole are dropped.
void ShapeMesh::smoothTriangle(uint16_t a, uint16_t b, uint16_t c) {
  auto pos = [&](uint16_t i) {
    return Vec3{vertices[i].position[0], vertices[i].position[1], vertices[i].position[2]};
  };
  auto nrm = [&](uint16_t i) {
    return Vec3{vertices[i].normal[0], vertices[i].normal[1], vertices[i].normal[2]};
  };
  Vec3 face = cross(pos(b) - pos(a), pos(c) - pos(a));
  if (length(face) < 1e-9f) return;
  if (dot(face, nrm(a) + nrm(b) + nrm(c)) < 0) std::swap(b, c);
  indices.insert(indices.end(), {a, b, c});
}

void ShapeMesh::box() {
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-0.5f, 0.5f}) {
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
  for (Vec2 c : {Vec2{-0.5f, -0.5f}, Vec2{-0.5f, 0.5f}, Vec2{0.5f, 0.5f}, Vec2{0.5f, -0.5f}})
    vertex({c.x, 0, c.y}, {0, 1, 0});
  indices.insert(indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                                 static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
}

void ShapeMesh::lathe(const std::vector<Strip>& strips, int segments) {
  for (const Strip& strip : strips) {
    auto base = static_cast<uint16_t>(vertices.size());
    const auto columns = static_cast<uint16_t>(segments + 1);  // the seam's column twice, for its normals
    for (const ProfilePoint& p : strip)
      for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        float c = std::cos(a), sn = std::sin(a);
        vertex({p.at.x * c, p.at.y, p.at.x * sn}, normalize({p.normal.x * c, p.normal.y, p.normal.x * sn}));
      }
    for (uint16_t i = 0; i + 1u < strip.size(); ++i)
      for (uint16_t s = 0; s < segments; ++s) {
        auto at = [&](uint16_t row, uint16_t col) {
          return static_cast<uint16_t>(base + row * columns + col);
        };
        smoothTriangle(at(i, s), at(i, s + 1), at(i + 1, s + 1));
        smoothTriangle(at(i, s), at(i + 1, s + 1), at(i + 1, s));
      }
  }
}

void ShapeMesh::torus() {
  constexpr float kMajor = 0.35f, kMinor = 0.15f;
  constexpr int kTube = 8;
  const auto base = static_cast<uint16_t>(vertices.size());
  for (int s = 0; s <= kRound; ++s)
    for (int r = 0; r <= kTube; ++r) {
      float a = 2 * kPi * static_cast<float>(s) / kRound, b = 2 * kPi * static_cast<float>(r) / kTube;
      Vec3 out{std::cos(a), 0, std::sin(a)};
      float radial = kMajor + kMinor * std::cos(b);
      // The tube is an ellipse, kMinor across and 0.5 high; its normal follows that shape.
      Vec3 n = normalize(out * (std::cos(b) / kMinor) + Vec3{0, std::sin(b) / 0.5f, 0});
      vertex({out.x * radial, 0.5f * std::sin(b), out.z * radial}, n);
    }
  auto at = [&](int s, int r) { return static_cast<uint16_t>(base + s * (kTube + 1) + r); };
  for (int s = 0; s < kRound; ++s)
    for (int r = 0; r < kTube; ++r) {
      smoothTriangle(at(s, r), at(s + 1, r), at(s + 1, r + 1));
      smoothTriangle(at(s, r), at(s + 1, r + 1), at(s, r + 1));
    }
}

// An icosahedron split once, each corner pushed in or out a little and the base flattened so the rock
// sits on the belt; its facets stay sharp, as chipped stone does.
void ShapeMesh::rock() {
  const float t = (1 + std::sqrt(5.0f)) / 2;
  std::vector<Vec3> points = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                              {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  const std::vector<std::array<int, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                                 {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                                 {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                                 {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  std::vector<std::array<int, 3>> split;
  auto middle = [&](int a, int b) {
    points.push_back(normalize(points[static_cast<size_t>(a)] + points[static_cast<size_t>(b)]));
    return static_cast<int>(points.size() - 1);
  };
  for (const auto& f : faces) {
    int ab = middle(f[0], f[1]), bc = middle(f[1], f[2]), ca = middle(f[2], f[0]);
    split.insert(split.end(), {{f[0], ab, ca}, {f[1], bc, ab}, {f[2], ca, bc}, {ab, bc, ca}});
  }
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (size_t i = 0; i < points.size(); ++i) {
    Vec3 p = normalize(points[i]) * (0.85f + 0.3f * jitter(static_cast<uint32_t>(i)));
    p.y = std::max(p.y, -0.55f);
    points[i] = p;
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  for (Vec3& p : points)
    p = {(p.x - lo.x) / (hi.x - lo.x) - 0.5f, (p.y - lo.y) / (hi.y - lo.y) - 0.5f,
         (p.z - lo.z) / (hi.z - lo.z) - 0.5f};
  for (const auto& f : split)
    triangle(points[static_cast<size_t>(f[0])], points[static_cast<size_t>(f[1])],
             points[static_cast<size_t>(f[2])]);
}

ShapeMesh ShapeMesh::build(Shape shape) {
  ShapeMesh mesh;
  const Vec2 bottomCenter{0, -0.5f}, bottomEdge{0.5f, -0.5f}, topEdge{0.5f, 0.5f}, top{0, 0.5f};
  switch (shape) {
    case Shape::Box:
      mesh.box();
      break;
    case Shape::Plane:
      mesh.plane();
      break;
    case Shape::Cylinder:
      mesh.lathe({line(bottomCenter, bottomEdge), line(bottomEdge, topEdge), line(topEdge, top)}, kRound);
      break;
    case Shape::Cone:
      mesh.lathe({line(bottomCenter, bottomEdge), line(bottomEdge, top)}, kRound);
      break;
    case Shape::Sphere:
      mesh.lathe({arc(0.5f, 0.5f, 0, -kPi / 2, kPi / 2, 8)}, kRound);
      break;
    case Shape::Capsule:
      mesh.lathe({joined(arc(0.5f, 0.25f, -0.25f, -kPi / 2, 0, 4), arc(0.5f, 0.25f, 0.25f, 0, kPi / 2, 4))},
                 kRound);
      break;
    case Shape::Torus:
      mesh.torus();
      break;
    case Shape::Rock:
      mesh.rock();
      break;
  }
  return mesh;
}

}  // namespace ll
