// Physics — fixed-step rigid bodies, box overlaps, trigger entry/exit and contact-begin, tap rays.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/PhysicsPairs.h"
#include "engine/World.h"

namespace ll {

struct ContactEvent {
  enum Kind { Contact, TriggerEnter, TriggerExit };
  Kind kind;
  ObjectId a, b;  // for trigger events a is the trigger volume
};

class Physics {
 public:
  // One fixed step: integrates rigid bodies (gravity, the forces added since the last step), compares
  // overlaps with the previous step, then pushes bodies out of static colliders so they rest on them.
  // Appends, in this order, every trigger exit, then every trigger entry and contact-begin. Objects
  // that are inactive or templates take no part (one being removed does, until it is gone); an object that
  // stops taking part leaves its pairs silently. A contact begins only if one side moved: it has a body, its
  // box changed, or it arrived (spawned or activated) since the last step; the layout of the first step after
  // a scene is built counts as placed, not moved. An object never touches its own ancestors.
  void step(World& world, const Vec3& gravity, float dt, std::vector<ContactEvent>& out);

  // The nearest collider taking part (triggers too) that the ray enters within maxDistance, or none; ties
  // go to the one created first. Boxes are where the objects are now, not where the last step left them.
  ObjectId raycast(const World& world, Vec3 origin, Vec3 direction, float maxDistance = 1e6f) const;

  // World-space box of an object's collider.
  static Aabb worldBox(const World& world, ObjectId id);

  void clear();                                                // forget every pair (scene reload)
  size_t overlapCount() const { return pairs_.size(); }        // pairs overlapping at the last step
  size_t participantCount() const { return entries_.size(); }  // colliders that took part in it

 private:
  // A participant of this step.
  struct Entry {
    ObjectId id;
    uint64_t order;
    Aabb box;
    bool trigger;
    bool body;
    bool moving;
    bool nested;  // has a parent, so it may be the other's descendant
  };
  // An object's world box and the move stamp it was worked out at (see World::moving).
  struct BoxMemo {
    uint32_t gen = 0;  // of the object it is for; 0 for none
    uint64_t at = 0;
    Aabb box;
    bool finite = false;
  };
  using Pair = PhysicsPairs::Pair;
  struct RayHit;
  void refreshCache(const World& world);
  void integrate(World& world, Vec3 gravity, float dt);
  void collect(const World& world);
  void admit(const World& world, ObjectId id, const Aabb* lastBox);
  void findPairs(const World& world);
  void report(std::vector<ContactEvent>& out) const;
  void resolve(World& world);
  const Entry* participant(ObjectId id) const;
  bool layoutHolds(const World& world) const;
  bool unmovedEntry(const World& world, const Entry& entry) const;
  void raySweep(const World& world, Vec3 origin, Vec3 dir, RayHit& hit) const;
  void rayMoved(const World& world, Vec3 origin, Vec3 dir, RayHit& hit) const;
  static void rayAll(const World& world, Vec3 origin, Vec3 dir, RayHit& hit);

  uint64_t cachedVersion_ = ~0ull;
  uint64_t knownOrder_ = 0;         // objects created up to here are in the lists below
  std::vector<ObjectId> bodies_;    // objects with a rigid body, templates left out, in creation order
  std::vector<Entry> entries_;      // this step's participants, by the low end of their boxes along z
  std::vector<Entry> previous_;     // last step's participants in sweep order, while rebuilding
  std::vector<int> entryOf_;        // object slot -> index in entries_, -1 when not taking part
  std::vector<uint64_t> admitted_;  // object slot -> the last step it took part in
  std::vector<BoxMemo> boxes_;      // object slot -> its box when it last took part
  PhysicsPairs pairs_;              // overlapping at the last step
  // This step's changes and the pairs where a body may rest on a static collider, each sorted.
  std::vector<Pair> began_, ended_, resting_;
  std::vector<Pair> found_;  // overlapping this step, in sweep order
  uint64_t step_ = 1;
  bool fresh_ = true;  // no step yet since the scene was built
  // What a tap's ray reads of the last step's sweep: the world's move stamp and move log when its boxes
  // were taken, the widest box along z of those not listed as long, the long ones (the floor, walls) and
  // any with a broken transform, which the sort leaves out.
  uint64_t layoutStamp_ = 0;
  uint32_t layoutLog_ = 0;
  float widest_ = 0;
  std::vector<uint32_t> long_;
  std::vector<ObjectId> broken_;
  mutable std::vector<ObjectId> rayStack_;  // the subtrees of moved objects, while a ray looks at them
};

}  // namespace ll
