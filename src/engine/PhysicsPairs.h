// PhysicsPairs — the overlapping pairs physics carries from one step to the next, found by their
// objects' creation orders, so a step learns which pairs began and ended without sorting them all.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/Ids.h"

namespace ll {

class PhysicsPairs {
 public:
  // Two overlapping objects, the one created first as a. No two objects of a world share an order (a
  // reused slot gets a new one), so the orders alone say which pair is which, and sort pairs the same
  // way on every run.
  struct Pair {
    ObjectId a, b;
    uint64_t orderA, orderB;
    friend bool operator<(const Pair& l, const Pair& r) {
      return l.orderA != r.orderA ? l.orderA < r.orderA : l.orderB < r.orderB;
    }
  };

  // Records that the pair overlaps at `stamp`; true when it is new, i.e. it was not held before.
  bool mark(const Pair& pair, uint64_t stamp);
  // Takes out every pair not marked at `stamp`, appending them to `ended` in no particular order.
  void dropUnmarked(uint64_t stamp, std::vector<Pair>& ended);
  size_t size() const { return size_; }
  // Asks for the pair's slot ahead of marking it: in a large table that slot is rarely in cache.
  void prefetch(const Pair& pair) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[home(pair)]);
  }

 private:
  struct Slot {
    Pair pair;
    uint64_t stamp = 0;  // 0 while the slot is free
  };

  static size_t hash(const Pair& pair);
  size_t home(const Pair& pair) const { return hash(pair) & (slots_.size() - 1); }
  void countMarked(uint64_t stamp);
  void erase(size_t at);
  void resize(size_t capacity);

  // Open addressing with linear probing; at most half full, so probes stay short.
  std::vector<Slot> slots_;
  size_t size_ = 0;
  size_t marked_ = 0;  // pairs marked at markedAt_
  uint64_t markedAt_ = 0;
};

}  // namespace ll
