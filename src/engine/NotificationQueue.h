// NotificationQueue — hands ad and services notifications from any thread to the game thread.
#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "host/Ids.h"

namespace ll {

class NotificationQueue {
 public:
  // Any thread.
  void post(BehaviourId owner, std::function<void()> notification);
  // A result handler and its outcome, kept apart so that posting one wraps nothing (no allocation).
  void post(BehaviourId owner, std::function<void(bool)> result, bool ok);
  // Game thread: runs, in posting order, every notification queued before this call whose owner is
  // still alive, and drops the others. Returns how many ran.
  size_t deliver(const std::function<bool(BehaviourId)>& ownerAlive);
  // Game thread: nothing is queued (a post racing this read is found by the next frame's call).
  bool idle() const { return !queued_.load(std::memory_order_acquire); }
  size_t pending() const;

 private:
  struct Item {
    BehaviourId owner;
    std::function<void()> run;  // empty for a result
    std::function<void(bool)> result;
    bool ok = false;
  };
  void push(Item item);
  mutable std::mutex mutex_;
  std::vector<Item> items_;
  std::vector<Item> batch_;          // game thread only: the batch being delivered
  std::atomic<bool> queued_{false};  // items_ is not empty, readable without the lock
};

}  // namespace ll
