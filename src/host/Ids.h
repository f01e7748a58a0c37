// Ids — generational handles for scene objects and behaviours; a zero generation means none.
#pragma once
#include <cstdint>

namespace ll {

struct ObjectId {
  uint32_t index = 0;
  uint32_t gen = 0;
  constexpr bool none() const { return gen == 0; }
  friend constexpr bool operator==(ObjectId, ObjectId) = default;
};

struct BehaviourId {
  uint32_t index = 0;
  uint32_t gen = 0;
  constexpr bool none() const { return gen == 0; }
  friend constexpr bool operator==(BehaviourId, BehaviourId) = default;
};

}  // namespace ll
