// NotificationHarness — a notification queue with owners the test can end, delivered as the engine does.
#pragma once
#include <chrono>
#include <set>
#include <thread>
#include <utility>

#include "engine/NotificationQueue.h"

namespace ll::test {

class NotificationHarness {
 public:
  NotificationQueue queue;

  BehaviourId owner(uint32_t index) const { return {index, 1}; }
  void end(BehaviourId id) { ended_.insert({id.index, id.gen}); }
  size_t deliver() {
    return queue.deliver([this](BehaviourId id) { return !id.none() && !ended_.count({id.index, id.gen}); });
  }
  // For a worker thread's post; the bound only keeps a broken build from hanging the run.
  bool waitForPending(size_t count = 1) const {
    for (int i = 0; i < 30000 && queue.pending() < count; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return queue.pending() >= count;
  }

 private:
  std::set<std::pair<uint32_t, uint32_t>> ended_;
};

}  // namespace ll::test
