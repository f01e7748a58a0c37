// World — the scene graph: object storage with generational ids, hierarchy, transforms, activation.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/scene/SceneData.h"
#include "host/Behaviour.h"
#include "host/Ids.h"

namespace ll {

// What the per-step loops read of every object, first in the node so that it shares its cache lines
// with the transform and the collider: identity, links and lifecycle state.
struct NodeLinks {
  uint32_t gen = 0;  // 0 while the slot is free; otherwise unique among the world's ids
  bool activeInHierarchy = false;
  bool isTemplate = false;  // template subtrees are data for copies: never run, never found
  bool removing = false;    // removed this frame; gone at its end
  bool created = false;     // its behaviours have had their creation call
  uint64_t order = 0;       // creation sequence: the scene file's order, then spawn order
  ObjectId parent;
  // The world's move stamp when its local transform or its parent last changed (see World::setLocalPosition).
  uint64_t moved = 0;
  uint32_t logged = 0;  // the move log (see World::markMoves) it was last put in
};

// What a template's copy takes from it: everything but identity, links and lifecycle state.
class NodeContent {
 public:
  bool activeSelf = true;

  // The local transform, read here and changed only through World, which stamps every move (see
  // World::setLocalPosition): a cached world-space result can then tell whether it still holds.
  const Vec3& position() const { return position_; }
  const Quat& rotation() const { return rotation_; }
  const Vec3& scale() const { return scale_; }

 private:
  friend class World;
  Vec3 position_;
  Quat rotation_;
  Vec3 scale_{1, 1, 1};

 public:
  std::optional<BoxCollider> collider;
  std::optional<RigidBodyData> body;
  std::optional<AnimatorData> animator;  // its clock and state are read every frame
  std::string tag;
  std::optional<MeshData> mesh;
  std::optional<CameraData> camera;
  std::optional<UiRect> ui;
  std::optional<CanvasData> canvas;
  std::optional<ImageData> image;
  std::optional<TextData> text;
  std::optional<ButtonData> button;
  std::optional<AudioData> audio;
};

struct Node : NodeLinks, NodeContent {
  std::string name;
  std::vector<ObjectId> children;
  std::vector<BehaviourId> behaviours;  // in the scene file's order
  uint32_t formerGen = 0;               // while the slot is free: the generation whose name it keeps
  // A spawned copy with nothing of its own, only a place its children start from (the pieces of a
  // break, each flying its own way): it goes with the last of them.
  bool spawnedGroup = false;

  // Where the world's indexes hold this node, so that taking it out of them costs the same at any size.
  uint32_t orderedAt = 0, nameAt = 0, rootAt = 0;
  int32_t colliderAt = -1;  // in the active colliders, or -1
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
  // The id checks are the most frequent calls of a frame: defined here so that every caller inlines them.
  bool alive(ObjectId id) const {
    return id.gen != 0 && id.index < nodes_.size() && nodes_[id.index]->gen == id.gen;
  }
  Node& node(ObjectId id) { return *nodes_[id.index]; }
  const Node& node(ObjectId id) const { return *nodes_[id.index]; }
  // The one way to change a local transform: each stamps the node, so a cached world-space result can
  // tell that it still holds.
  void setLocalPosition(ObjectId id, Vec3 p) { moving(id).position_ = p; }
  void setLocalRotation(ObjectId id, Quat q) { moving(id).rotation_ = q; }
  void setLocalScale(ObjectId id, Vec3 s) { moving(id).scale_ = s; }
  void setLocalTransform(ObjectId id, Vec3 p, Quat q) {
    Node& n = moving(id);
    n.position_ = p;
    n.rotation_ = q;
  }
  // Starts a new move log: from here on, each object that moves, changes parent or starts taking part in
  // physics goes in it once, so a layout of the colliders worked out now can be brought up to date by
  // looking at them alone. Returns the log's number.
  uint32_t markMoves() {
    moveLog_.clear();
    moveLogFull_ = false;
    return ++moveLogEpoch_;
  }
  uint32_t moveLogEpoch() const { return moveLogEpoch_; }
  const std::vector<ObjectId>& moveLog() const { return moveLog_; }
  // The log stops at a quarter of the colliders: past that a full walk costs about as much.
  bool moveLogFull() const { return moveLogFull_; }
  // The latest move stamp: a result worked out now holds while unmovedSince(its objects, this) does.
  uint64_t moves() const { return moves_; }
  // Neither the object nor any of its ancestors moved or changed parent after the stamp `since`.
  bool unmovedSince(ObjectId id, uint64_t since) const {
    for (const Node* n = nodes_[id.index].get();; n = nodes_[n->parent.index].get()) {
      if (n->moved > since) return false;
      if (n->parent.none()) return true;
    }
  }
  // Asks for what physics reads of an object's node (transform, collider, body, identity, parent) ahead
  // of reading it; the id may be stale.
  void prefetch(ObjectId id) const {
    if (id.index >= nodes_.size()) return;
    const Node* n = nodes_[id.index].get();
    __builtin_prefetch(&n->position_);
    __builtin_prefetch(&n->scale_);
    __builtin_prefetch(&n->body + 1);  // its engaged flag, at the end
    __builtin_prefetch(&n->gen);
    __builtin_prefetch(&n->parent);
  }
  // Every live object in creation order (slots may be reused, so the order field decides).
  std::vector<ObjectId> objectsInOrder() const;
  template <class F>
  void forEachInOrder(F&& visit) const {
    for (ObjectId id : ordered_)
      if (!id.none()) visit(id);
  }
  const std::vector<ObjectId>& roots() const;
  size_t liveCount() const { return live_; }
  // Objects with a collider that are active in the hierarchy, in no particular order: kept as objects
  // are shown, hidden, created and destroyed, so physics never walks the rest of the world.
  const std::vector<ObjectId>& activeColliders() const { return activeColliders_; }
  // Changes whenever an object is created or destroyed, so systems can cache their object lists.
  uint64_t version() const { return version_; }
  // The creation sequence number of the newest object; with forEachCreatedAfter a system catches up on
  // what is new instead of scanning the whole world on every change.
  uint64_t lastOrder() const { return nextOrder_ - 1; }
  template <class F>
  void forEachCreatedAfter(uint64_t order, F&& visit) const {
    auto first = std::upper_bound(orderedSeq_.begin(), orderedSeq_.end(), order);
    for (size_t i = static_cast<size_t>(first - orderedSeq_.begin()); i < ordered_.size(); ++i)
      if (!ordered_[i].none()) visit(ordered_[i]);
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
  // The generations this world's ids began and go on from; the next is kept with a recorded game so that
  // its ids come out the same.
  uint32_t firstGeneration() const { return firstGen_; }
  uint32_t nextGeneration() const { return nextGen_; }
  void setNextGeneration(uint32_t generation) { nextGen_ = generation > 0 ? generation : 1; }
  // Makes this (empty) world a copy of `built`, a world just built and never run, with every id moved on
  // by `shift` generations: what building the same scene again from that generation on gives. Behaviour
  // slots are copied empty, for the caller to fill with copies (see Engine::loadFile).
  void copyBuilt(const World& built, uint32_t shift);

  // Gives `to` the content of `from` (a template's copy), reusing what storage `to` already holds.
  void copyContent(ObjectId to, ObjectId from);

  BehaviourId attach(ObjectId owner, std::unique_ptr<Behaviour> instance);
  bool alive(BehaviourId id) const {
    return id.gen != 0 && id.index < behaviours_.size() && behaviours_[id.index].gen == id.gen &&
           behaviours_[id.index].instance != nullptr;
  }
  BehaviourSlot& slot(BehaviourId id) { return behaviours_[id.index]; }
  Behaviour* behaviour(BehaviourId id) const {
    return alive(id) ? behaviours_[id.index].instance.get() : nullptr;
  }

  // ---- transforms
  Vec3 worldPosition(ObjectId id) const;
  Quat worldRotation(ObjectId id) const;
  Vec3 worldScale(ObjectId id) const;  // lossy for rotated, non-uniformly scaled parents
  void setWorldPosition(ObjectId id, Vec3 p);
  // setWorldPosition(id, worldPosition(id) + d), with the same arithmetic in a single walk.
  void translate(ObjectId id, Vec3 d);
  void setWorldRotation(ObjectId id, Quat q);
  Vec3 localToWorld(ObjectId id, Vec3 local) const;

  // "a/b/c" from the root; objects under templates are "templates/..." at the top.
  std::string path(ObjectId id) const;
  // The live, active object named so, first in creation order; templates are never found.
  ObjectId findActive(const std::string& name) const;
  // The name a destroyed object had, while its slot is not yet reused; empty when that is not known.
  const std::string& formerName(ObjectId id) const;

 private:
  Node& moving(ObjectId id) {
    Node& n = *nodes_[id.index];
    n.moved = ++moves_;
    logMove(n, id);
    return n;
  }
  void logMove(Node& n, ObjectId id) {
    if (n.logged == moveLogEpoch_) return;
    n.logged = moveLogEpoch_;
    if (moveLog_.size() < activeColliders_.size() / 4 + 64)
      moveLog_.push_back(id);
    else
      moveLogFull_ = true;
  }
  // A parent's world position, rotation and scale, each summed as worldPosition, worldRotation and
  // worldScale sum it, and `local` (a point in its space) taken to the world as localToWorld takes it:
  // all of them in one walk up the hierarchy.
  struct ParentFrame {
    Vec3 origin;
    Quat rotation;
    Vec3 scale;
    Vec3 point;
  };
  ParentFrame frameOf(ObjectId parent, Vec3 local) const;
  static void placeIn(Node& n, const ParentFrame& frame, Vec3 p);
  uint32_t takeGeneration();
  void propagate(ObjectId id, bool parentActive);
  void indexCollider(ObjectId id);
  void forgetName(const Node& n);
  void forgetOrder(const Node& n);
  void unlink(ObjectId id);
  static void recycle(Node& n);
  void addRoot(ObjectId id);
  void compactOrdered();
  void compactRoots() const;

  // Each node lives at a fixed address, so references stay good while objects are created; the table of
  // pointers keeps the id check and lookups, the hottest calls of a frame, a single index away.
  std::vector<std::unique_ptr<Node>> nodes_;
  std::vector<uint32_t> freeNodes_;
  // Removal leaves a hole (a none id) in the two ordered lists; holes are squeezed out once they are many,
  // or, for the roots, when someone asks for them.
  mutable std::vector<ObjectId> roots_;
  mutable size_t rootHoles_ = 0;
  // Behaviour slots in fixed blocks: a slot stays where it is while others are added (a creation call
  // may attach more), and finding one, as every frame does for each behaviour it runs, is a shift and
  // a mask rather than a deque's arithmetic.
  class Slots {
   public:
    Slots() = default;
    Slots(Slots&& other) noexcept
        : blocks_(std::move(other.blocks_)), count_(std::exchange(other.count_, 0)) {}
    Slots& operator=(Slots&& other) noexcept {
      clear();
      blocks_ = std::move(other.blocks_);
      count_ = std::exchange(other.count_, 0);
      return *this;
    }
    ~Slots() { clear(); }
    BehaviourSlot& operator[](uint32_t index) const { return blocks_[index >> kShift][index & kMask]; }
    uint32_t size() const { return count_; }
    uint32_t add();
    void clear();

   private:
    static constexpr uint32_t kShift = 8, kMask = (1u << kShift) - 1;
    std::vector<std::unique_ptr<BehaviourSlot[]>> blocks_;
    uint32_t count_ = 0;
  };
  Slots behaviours_;
  std::vector<uint32_t> freeBehaviours_;
  // Live node slots by name; a name's list stays when it empties, as copies come and go under one name.
  std::unordered_map<std::string, std::vector<uint32_t>> byName_;
  std::vector<ObjectId> ordered_;     // live objects in creation order
  std::vector<uint64_t> orderedSeq_;  // their creation orders, kept for the holes too
  size_t orderedHoles_ = 0;
  std::vector<ObjectId> activeColliders_;
  std::vector<ObjectId> destroying_;   // the subtree still to free, during destroy
  std::vector<ObjectId> propagating_;  // children being visited, a stack shared by nested propagations
  int propagationDepth_ = 0;
  // One sequence for objects and behaviours, never reset: an id comes back only after 2^32 creations.
  uint32_t nextGen_ = 1;
  uint32_t firstGen_ = 1;
  uint64_t nextOrder_ = 1;
  uint64_t moves_ = 0;
  std::vector<ObjectId> moveLog_;
  uint32_t moveLogEpoch_ = 1;
  bool moveLogFull_ = false;
  size_t live_ = 0;
  uint64_t version_ = 0;
};

}  // namespace ll
