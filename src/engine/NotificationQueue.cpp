// NotificationQueue — hands ad and services notifications from any thread to the game thread.
#include "engine/NotificationQueue.h"

#include <utility>

namespace ll {

void NotificationQueue::post(BehaviourId owner, std::function<void()> notification) {
  if (!notification) return;
  push({owner, std::move(notification), {}, false});
}

void NotificationQueue::post(BehaviourId owner, std::function<void(bool)> result, bool ok) {
  if (!result) return;
  push({owner, {}, std::move(result), ok});
}

void NotificationQueue::push(Item item) {
  std::lock_guard<std::mutex> lock(mutex_);
  items_.push_back(std::move(item));
  queued_.store(true, std::memory_order_release);
}

size_t NotificationQueue::deliver(const std::function<bool(BehaviourId)>& ownerAlive) {
  // The usual frame has nothing to hand over: it neither locks nor allocates. A post racing this read
  // is simply delivered next frame.
  if (!queued_.load(std::memory_order_acquire)) return 0;
  // Taking the batch first lets a notification post more (a show from a loaded handler) without
  // deadlocking, and keeps those for the next delivery.
  // The two lists trade their storage back and forth, so a steady trickle of notifications allocates
  // nothing for the lists themselves.
  std::unique_lock<std::mutex> lock(mutex_);
  batch_.swap(items_);
  queued_.store(false, std::memory_order_relaxed);
  lock.unlock();
  size_t ran = 0;
  for (Item& item : batch_) {
    // Asked at the moment of running: an earlier notification of this batch may have ended the owner.
    if (!ownerAlive(item.owner)) continue;
    if (item.run) {
      item.run();
    } else {
      item.result(item.ok);
    }
    ++ran;
  }
  batch_.clear();
  return ran;
}

size_t NotificationQueue::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return items_.size();
}

}  // namespace ll
