// Physics — fixed-step rigid bodies, box overlaps, trigger entry/exit and contact-begin, tap rays.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Math.h"
#include "engine/World.h"

namespace ll {

struct ContactEvent {
  enum Kind { Contact, TriggerEnter, TriggerExit };
  Kind kind;
  ObjectId a, b;  // for trigger events a is the trigger volume
};

class Physics {
 public:
  // One fixed step: integrates rigid bodies (gravity, the forces added since the last step, resting on
  // static colliders), then compares overlaps with the previous step. Appends, in this order, every
  // trigger exit, then every trigger entry and contact-begin. Objects that are inactive, templates or
  // being removed take no part; an object that stops taking part leaves its pairs silently.
  void step(World& world, const Vec3& gravity, float dt, std::vector<ContactEvent>& out);

  // The nearest collider hit by the ray, or none.
  ObjectId raycast(const World& world, Vec3 origin, Vec3 direction, float maxDistance = 1e6f) const;

  // World-space box of an object's collider.
  static Aabb worldBox(const World& world, ObjectId id);

  void clear();  // forget every pair (scene reload)

 private:
  struct Entry {
    ObjectId id;
    Aabb box;
    bool trigger;
    bool moving;
  };
  void collect(const World& world);

  uint64_t cachedVersion_ = ~0ull;
  std::vector<ObjectId> colliders_;  // objects with a collider, rebuilt when the world changes
  std::vector<Entry> entries_;
  std::unordered_map<uint64_t, Aabb> lastBox_;  // by object index|gen
  std::unordered_set<uint64_t> pairs_;          // overlapping pairs of the last step
};

}  // namespace ll
