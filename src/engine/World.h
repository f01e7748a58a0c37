// World — the scene graph: object storage with generational ids, hierarchy, transforms, activation.
#pragma once
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/SceneData.h"
#include "host/Behaviour.h"
#include "host/Ids.h"

namespace ll {

struct Node {
  uint32_t gen = 0;    // 0 while the slot is free; otherwise unique among the world's ids
  uint64_t order = 0;  // creation sequence: the scene file's order, then spawn order
  std::string name, tag;
  bool activeSelf = true;
  bool activeInHierarchy = false;
  bool isTemplate = false;  // template subtrees are data for copies: never run, never found
  bool removing = false;    // removed this frame; gone at its end
  bool created = false;     // its behaviours have had their creation call
  ObjectId parent;
  std::vector<ObjectId> children;

  // local transform
  Vec3 position;
  Quat rotation;
  Vec3 scale{1, 1, 1};

  std::optional<BoxCollider> collider;
  std::optional<RigidBodyData> body;
  std::optional<MeshData> mesh;
  std::optional<CameraData> camera;
  std::optional<UiRect> ui;
  std::optional<CanvasData> canvas;
  std::optional<ImageData> image;
  std::optional<TextData> text;
  std::optional<ButtonData> button;
  std::optional<AudioData> audio;
  std::optional<AnimatorData> animator;

  std::vector<BehaviourId> behaviours;  // in the scene file's order
};

struct BehaviourSlot {
  uint32_t gen = 0;
  std::unique_ptr<Behaviour> instance;
  ObjectId owner;
  bool created = false;
  bool started = false;
};

class World {
 public:
  // Called for each object, top-down, whose active-in-hierarchy flag turns on or off.
  std::function<void(ObjectId, bool)> onActivation;

  ObjectId create(const std::string& name, ObjectId parent = {});
  bool alive(ObjectId id) const;
  Node& node(ObjectId id) { return *nodes_[id.index]; }
  const Node& node(ObjectId id) const { return *nodes_[id.index]; }
  // Every live object in creation order (slots may be reused, so the order field decides).
  std::vector<ObjectId> objectsInOrder() const;
  const std::vector<ObjectId>& roots() const { return roots_; }
  size_t liveCount() const { return live_; }
  // Changes whenever an object is created or destroyed, so systems can cache their object lists.
  uint64_t version() const { return version_; }
  // The creation sequence number of the newest object; with forEachCreatedAfter a system catches up on
  // what is new instead of scanning the whole world on every change.
  uint64_t lastOrder() const { return nextOrder_ - 1; }
  template <class F>
  void forEachCreatedAfter(uint64_t order, F&& visit) const {
    auto it = std::upper_bound(ordered_.begin(), ordered_.end(), order,
                               [this](uint64_t o, ObjectId id) { return o < node(id).order; });
    for (; it != ordered_.end(); ++it) visit(*it);
  }

  void setParent(ObjectId child, ObjectId parent);
  void setActive(ObjectId id, bool on);
  // Recomputes the hierarchy flags of a subtree, e.g. after building it.
  void refreshActivation(ObjectId id);
  // Frees an object and everything below it, with their behaviours.
  void destroy(ObjectId id);
  void clear();
  // Generations keep rising from where `previous` left them, so no id of an older world (a queued
  // notification's owner, a handle kept by a tool) ever names an object or behaviour of this one.
  void continueIdsAfter(const World& previous);

  BehaviourId attach(ObjectId owner, std::unique_ptr<Behaviour> instance);
  bool alive(BehaviourId id) const;
  BehaviourSlot& slot(BehaviourId id) { return behaviours_[id.index]; }
  Behaviour* behaviour(BehaviourId id) const;

  // ---- transforms
  Vec3 worldPosition(ObjectId id) const;
  Quat worldRotation(ObjectId id) const;
  Vec3 worldScale(ObjectId id) const;  // lossy for rotated, non-uniformly scaled parents
  void setWorldPosition(ObjectId id, Vec3 p);
  void setWorldRotation(ObjectId id, Quat q);
  Vec3 localToWorld(ObjectId id, Vec3 local) const;

  // "a/b/c" from the root; objects under templates are "templates/..." at the top.
  std::string path(ObjectId id) const;
  // The live, active object named so, first in creation order; templates are never found.
  ObjectId findActive(const std::string& name) const;

 private:
  uint32_t takeGeneration();
  void propagate(ObjectId id, bool parentActive);
  void forgetName(const std::string& name, uint32_t index);
  void unlink(ObjectId id);

  // Each node lives at a fixed address, so references stay good while objects are created; the table of
  // pointers keeps the id check and lookups, the hottest calls of a frame, a single index away.
  std::vector<std::unique_ptr<Node>> nodes_;
  std::vector<uint32_t> freeNodes_;
  std::vector<ObjectId> roots_;
  std::deque<BehaviourSlot> behaviours_;
  std::vector<uint32_t> freeBehaviours_;
  std::unordered_map<std::string, std::vector<uint32_t>> byName_;  // live node slots by name
  std::vector<ObjectId> ordered_;                                  // live objects in creation order
  // One sequence for objects and behaviours, never reset: an id comes back only after 2^32 creations.
  uint32_t nextGen_ = 1;
  uint64_t nextOrder_ = 1;
  size_t live_ = 0;
  uint64_t version_ = 0;
};

}  // namespace ll
