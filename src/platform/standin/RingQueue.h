// RingQueue — first in, first out, in storage that grows only when full and is reused after that.
#pragma once
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace ll {

// A deque takes and frees a block as a steady stream of items moves through it; this keeps one ring.
template <class T>
class RingQueue {
 public:
  bool empty() const { return count_ == 0; }
  size_t capacity() const { return slots_.size(); }

  void push(T item) {
    if (count_ == slots_.size()) grow();
    slots_[(first_ + count_++) % slots_.size()] = std::move(item);
  }
  // The oldest item; the queue must not be empty.
  T pop() {
    T item = std::move(slots_[first_]);
    first_ = (first_ + 1) % slots_.size();
    --count_;
    return item;
  }
  // Drops every item (each slot is left holding a fresh value) and keeps the storage.
  void clear() {
    for (T& slot : slots_) slot = T{};
    first_ = count_ = 0;
  }

 private:
  // Unrolled so the oldest is first again, then doubled.
  void grow() {
    std::rotate(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(first_), slots_.end());
    first_ = 0;
    slots_.resize(std::max<size_t>(4, slots_.size() * 2));
  }

  std::vector<T> slots_;
  size_t first_ = 0, count_ = 0;
};

}  // namespace ll
