// Scheduler — delayed calls by operation name and timed routines, both in game time.
#include "engine/Scheduler.h"

#include <algorithm>

namespace ll {

namespace {
// std heaps keep the largest on top; the earliest due (then the earliest scheduled) must come first.
bool later(const auto& a, const auto& b) {
  return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}
}  // namespace

void Scheduler::addCall(BehaviourId owner, int op, double due) {
  items_.push_back({due, seq_++, owner, op, {}});
  std::push_heap(items_.begin(), items_.end(), later<Item, Item>);
}

void Scheduler::addRoutine(BehaviourId owner, RoutineStep step, double due) {
  items_.push_back({due, seq_++, owner, -1, std::move(step)});
  std::push_heap(items_.begin(), items_.end(), later<Item, Item>);
}

void Scheduler::runDue(double now, const Target& target) {
  const uint64_t limit = seq_;
  std::vector<Item> scheduledMeanwhile;
  while (!items_.empty() && items_.front().due <= now) {
    std::pop_heap(items_.begin(), items_.end(), later<Item, Item>);
    Item item = std::move(items_.back());
    items_.pop_back();
    if (item.seq >= limit) {  // waits for the next frame, like anything scheduled while this one runs
      scheduledMeanwhile.push_back(std::move(item));
      continue;
    }
    if (!target.canRun(item.owner)) continue;
    if (item.op >= 0) {
      target.call(item.owner, item.op);
      continue;
    }
    if (std::optional<float> wait = item.step()) addRoutine(item.owner, std::move(item.step), now + *wait);
  }
  for (Item& item : scheduledMeanwhile) {
    items_.push_back(std::move(item));
    std::push_heap(items_.begin(), items_.end(), later<Item, Item>);
  }
}

void Scheduler::cancelRoutines(BehaviourId owner) {
  auto gone = [owner](const Item& item) { return item.op < 0 && item.owner == owner; };
  auto end = std::remove_if(items_.begin(), items_.end(), gone);
  if (end == items_.end()) return;
  items_.erase(end, items_.end());
  std::make_heap(items_.begin(), items_.end(), later<Item, Item>);
}

void Scheduler::clear() {
  items_.clear();
}

}  // namespace ll
