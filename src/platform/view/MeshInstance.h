// MeshInstance — one drawn mesh as the instanced shaders read it, and the frame's instances sorted into
// one run per shape and pass, so the whole scene is a handful of draw calls.
#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "engine/scene/SceneData.h"
#include "platform/view/Mat4.h"

namespace ll {

struct MeshInstance {
  enum Flags { kUnlit = 1, kRim = 2, kGlint = 4 };
  float rows[3][4];     // the model matrix's top three rows
  float sizeScroll[4];  // the mesh's size (for patterns in its own units) and its belt scroll
  float color[4];
  float params[4];  // pattern, shininess, flags, long axis

  static MeshInstance of(const Mat4& model, const MeshData& mesh, const Material& material, Color color,
                         int flags);
  // Moves it to `model`, with these rim and glint flags (its material's own flag stays).
  void place(const Mat4& model, int flags);
};

class InstanceBatches {
 public:
  enum Pass { kCaster, kOpaque, kBlended, kPasses };  // kOpaque: drawn opaque, casting no shadow
  static constexpr int kShapes = static_cast<int>(Shape::Rock) + 1;
  struct Run {
    size_t first = 0, count = 0;
  };

  InstanceBatches();
  void clear();
  void add(Shape shape, Pass pass, const MeshInstance& instance);
  // Lays the runs out one after another: each shape's casters, then its other opaque instances (so the
  // opaque pass draws both as one run), then every blended run.
  const std::vector<MeshInstance>& pack();
  // After pack(): the run of a shape in a pass; opaque() spans casters and other opaque instances.
  Run run(Shape shape, Pass pass) const { return runs_[static_cast<size_t>(shape)][pass]; }
  Run opaque(Shape shape) const;

 private:
  void append(int shape, Pass pass);

  std::array<std::array<std::vector<MeshInstance>, kPasses>, kShapes> lists_;
  std::array<std::array<Run, kPasses>, kShapes> runs_{};
  std::vector<MeshInstance> packed_;
};

}  // namespace ll
