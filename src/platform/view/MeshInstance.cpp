// MeshInstance — one drawn mesh as the instanced shaders read it, and the frame's instances in runs.
#include "platform/view/MeshInstance.h"

#include <algorithm>
#include <cmath>

namespace ll {

namespace {

int longestAxis(Vec3 size) {
  float x = std::fabs(size.x), y = std::fabs(size.y), z = std::fabs(size.z);
  // Ties go to the earlier axis: a cube gives 0 and {1, 3, -3} gives 1. Signs are dropped first,
  // so a mirrored size counts by its length.
  return x >= y && x >= z ? 0 : (y >= z ? 1 : 2);
}

int patternId(const std::string& pattern) {
  if (pattern == "wood") return 1;
  if (pattern == "stone") return 2;
  if (pattern == "stripes") return 3;
  if (pattern == "belt") return 4;
  return 0;
}

}  // namespace

MeshInstance MeshInstance::of(const Mat4& model, const MeshData& mesh, const Material& material, Color color,
                              int flags) {
  MeshInstance out{};
  out.sizeScroll[0] = mesh.size.x, out.sizeScroll[1] = mesh.size.y, out.sizeScroll[2] = mesh.size.z;
  out.sizeScroll[3] = mesh.scroll;
  out.color[0] = color.r, out.color[1] = color.g, out.color[2] = color.b, out.color[3] = color.a;
  out.params[0] = static_cast<float>(patternId(material.pattern));
  out.params[1] = std::max(0.0f, material.shininess);
  // Set before place, which keeps the kUnlit bit it finds in params[2] and replaces the rest.
  out.params[2] = material.unlit ? static_cast<float>(kUnlit) : 0.0f;
  out.params[3] = static_cast<float>(longestAxis(mesh.size));
  out.place(model, flags);
  return out;
}

void MeshInstance::place(const Mat4& model, int flags) {
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) rows[row][col] = model.at(row, col);
  // Old rim and glint bits are dropped: an unlit mesh placed with kRim | kGlint holds 7, and
  // placed again with 0 it is back to 1. Passing kUnlit in flags would make it stick through later
  // calls.
  params[2] = static_cast<float>((static_cast<int>(params[2]) & kUnlit) | flags);
}

InstanceBatches::InstanceBatches() {
  // Room for a crowded scene, so that steady play never grows the lists.
  for (auto& shape : lists_)
    for (auto& list : shape) list.reserve(128);
  packed_.reserve(1024);
}

void InstanceBatches::clear() {
  for (auto& shape : lists_)
    for (auto& list : shape) list.clear();
}

void InstanceBatches::add(Shape shape, Pass pass, const MeshInstance& instance) {
  lists_[static_cast<size_t>(shape)][pass].push_back(instance);
}

const std::vector<MeshInstance>& InstanceBatches::pack() {
  packed_.clear();
  for (int shape = 0; shape < kShapes; ++shape) {
    append(shape, kCaster);
    append(shape, kOpaque);
  }
  for (int shape = 0; shape < kShapes; ++shape) append(shape, kBlended);
  return packed_;
}

void InstanceBatches::append(int shape, Pass pass) {
  const auto& list = lists_[static_cast<size_t>(shape)][pass];
  // Recorded before the insert, while the packed size is still this run's first index; an empty
  // list gives a count of 0.
  runs_[static_cast<size_t>(shape)][pass] = {packed_.size(), list.size()};
  packed_.insert(packed_.end(), list.begin(), list.end());
}

InstanceBatches::Run InstanceBatches::opaque(Shape shape) const {
  // Relies on pack laying a shape's casters directly before its other opaque instances: 2 casters
  // at 10 and 3 others at 12 give one run of 5 from 10.
  const auto& r = runs_[static_cast<size_t>(shape)];
  return {r[kCaster].first, r[kCaster].count + r[kOpaque].count};
}

}  // namespace ll
