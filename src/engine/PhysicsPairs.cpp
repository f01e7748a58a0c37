// PhysicsPairs — the overlapping pairs physics carries from one step to the next, found by their
// objects' creation orders, so a step learns which pairs began and ended without sorting them all.
#include "engine/PhysicsPairs.h"

namespace ll {

namespace {

constexpr size_t kMinCapacity = 16;
// A table gives back room only when it is this big, so the few pairs of play, coming and going, never
// make it allocate again and again.
constexpr size_t kShrinkAbove = 4096;

}  // namespace

size_t PhysicsPairs::hash(const Pair& pair) {
  uint64_t h = pair.orderA * 0x9E3779B97F4A7C15ull ^ pair.orderB * 0xC2B2AE3D27D4EB4Full;
  return static_cast<size_t>(h ^ (h >> 31));
}

bool PhysicsPairs::mark(const Pair& pair, uint64_t stamp) {
  if ((size_ + 1) * 2 > slots_.size()) resize(slots_.empty() ? kMinCapacity : slots_.size() * 2);
  const size_t mask = slots_.size() - 1;
  for (size_t i = home(pair);; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.stamp == 0) {
      slot = {pair, stamp};
      ++size_;
      countMarked(stamp);
      return true;
    }
    if (slot.pair.orderA == pair.orderA && slot.pair.orderB == pair.orderB) {
      slot.stamp = stamp;
      countMarked(stamp);
      return false;
    }
  }
}

void PhysicsPairs::countMarked(uint64_t stamp) {
  if (markedAt_ != stamp) {
    markedAt_ = stamp;
    marked_ = 0;
  }
  ++marked_;
}

void PhysicsPairs::dropUnmarked(uint64_t stamp, std::vector<Pair>& ended) {
  if (size_ == (markedAt_ == stamp ? marked_ : 0)) return;  // every pair goes on: nothing to look for
  for (size_t i = 0; i < slots_.size(); ++i) {
    // Erasing pulls a later pair of the probe run into this slot, so the slot is looked at again.
    while (slots_[i].stamp != 0 && slots_[i].stamp != stamp) {
      ended.push_back(slots_[i].pair);
      erase(i);
    }
  }
  // A crowd that has thinned out gives back its room, so the walk above stays in proportion to the pairs.
  if (slots_.size() > kShrinkAbove && size_ * 8 < slots_.size()) resize(slots_.size() / 2);
}

// Backward-shift deletion: the pairs after the hole that may sit in it move up, so no probe run is cut
// short and no tombstones pile up.
void PhysicsPairs::erase(size_t at) {
  const size_t mask = slots_.size() - 1;
  size_t hole = at;
  for (size_t i = (at + 1) & mask; slots_[i].stamp != 0; i = (i + 1) & mask) {
    if (((i - home(slots_[i].pair)) & mask) < ((i - hole) & mask)) continue;
    slots_[hole] = slots_[i];
    hole = i;
  }
  slots_[hole] = Slot{};
  --size_;
}

void PhysicsPairs::resize(size_t capacity) {
  std::vector<Slot> old(capacity);
  old.swap(slots_);
  const size_t mask = capacity - 1;
  for (const Slot& slot : old) {
    if (slot.stamp == 0) continue;
    size_t i = home(slot.pair);
    while (slots_[i].stamp != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

}  // namespace ll
