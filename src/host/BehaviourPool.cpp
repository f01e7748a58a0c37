// BehaviourPool — recycled storage for behaviours, so spawning in steady play takes nothing from the heap.
#include "host/BehaviourPool.h"

#include <new>
#include <utility>

namespace ll {

namespace {

constexpr std::size_t kClasses = BehaviourPool::kLargest / BehaviourPool::kGrain;

struct FreeBlock {
  FreeBlock* next;
};

struct FreeLists {
  FreeBlock* heads[kClasses] = {};
  ~FreeLists();
};

// A behaviour freed after this thread's lists are gone (an engine destroyed during the thread's exit)
// goes back to the heap; the flag is trivially destructible, so it is still readable then.
thread_local bool listsGone = false;
thread_local FreeLists lists;

FreeLists::~FreeLists() {
  listsGone = true;
  for (FreeBlock*& head : heads)
    while (head) ::operator delete(std::exchange(head, head->next));
}

bool pooled(std::size_t size) {
  return BehaviourPool::kRecycles && size > 0 && size <= BehaviourPool::kLargest;
}

std::size_t classOf(std::size_t size) {
  return (size - 1) / BehaviourPool::kGrain;
}

}  // namespace

void* BehaviourPool::take(std::size_t size) {
  if (!pooled(size)) return ::operator new(size);
  const std::size_t c = classOf(size);
  if (FreeBlock* block = listsGone ? nullptr : lists.heads[c]) {
    lists.heads[c] = block->next;
    return block;
  }
  // Always the whole class: the block may be freed on a thread that keeps it for a bigger behaviour.
  return ::operator new((c + 1) * kGrain);
}

void BehaviourPool::give(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!pooled(size) || listsGone) return ::operator delete(block);
  const std::size_t c = classOf(size);
  lists.heads[c] = new (block) FreeBlock{lists.heads[c]};
}

}  // namespace ll
