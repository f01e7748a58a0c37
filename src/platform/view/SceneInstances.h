// SceneInstances — the scene's meshes as the frame's instances, kept from frame to frame: a node that
// has not moved since its instance was made (by the world's move stamps), under a parent that has not
// either, keeps its matrix and its instance, so a frame recomputes only what moved.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/World.h"
#include "engine/scene/SceneData.h"
#include "platform/view/Looks.h"
#include "platform/view/MeshInstance.h"

namespace ll {

class SceneInstances {
 public:
  // Adds every active mesh of the world to `batches`. `eye` and `clock` turn and sway the coins, which
  // are worked out again each frame with everything under them.
  void collect(const World& world, const SceneAssets& assets, const Looks& looks, Vec3 eye, float clock,
               InstanceBatches& batches);

 private:
  // What a node gave the last frame it was worked out. A node's mesh (but for its scroll) and tag are
  // fixed once it is made, and a reused slot holds another generation: only its place can go stale.
  struct Entry {
    uint32_t gen = 0;     // of the node it holds; 0: none
    bool placed = false;  // model and instance hold for the node as it stood at `stamp`
    bool coin = false;    // turned to the eye (a coin's tag)
    bool drawn = false;   // it has a mesh of some size
    int own = 0;          // the rim and glint flags its own tag gives
    int flags = 0;        // those it was placed with, its parents' included
    uint64_t stamp = 0;   // the world's move stamp when it was placed
    Shape shape = Shape::Box;
    InstanceBatches::Pass pass = InstanceBatches::kCaster;
    Mat4 mesh;   // the mesh within its object
    Mat4 model;  // the object's world matrix
    MeshInstance instance;
  };
  struct Frame {
    const World* world;
    const SceneAssets* assets;
    const Looks* looks;
    Vec3 eye;
    float clock;
    InstanceBatches* batches;
  };

  void visit(const Frame& frame, ObjectId id, const Mat4& parent, int flags, bool parentMoved);
  void meet(const Frame& frame, const Node& n, uint32_t gen, Entry& entry) const;
  void place(const Frame& frame, const Node& n, const Mat4& parent, int flags, Entry& entry) const;
  Entry& entry(uint32_t index);

  std::vector<Entry> entries_;  // by slot index
  const World* world_ = nullptr;
  const SceneAssets* assets_ = nullptr;
  uint32_t firstGeneration_ = 0;
  uint64_t stamp_ = 0;  // the world's move stamp at the last frame
  Material fallback_;
};

}  // namespace ll
