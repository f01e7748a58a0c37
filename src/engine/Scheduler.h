// Scheduler — delayed calls by operation name and timed routines, both in game time.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/Ids.h"
#include "host/Runtime.h"

namespace ll {

class Scheduler {
 public:
  // What the scheduler asks of its owner when something falls due.
  struct Target {
    std::function<bool(BehaviourId)> canRun;  // alive, on an object active in the hierarchy
    std::function<void(BehaviourId, int op)> call;
  };

  void addCall(BehaviourId owner, int op, double due);
  void addRoutine(BehaviourId owner, RoutineStep step, double due);
  // Runs, in due order, the calls and routine steps due at `now` that were scheduled before this call.
  // Items whose behaviour cannot run are dropped.
  void runDue(double now, const Target& target);
  // Whether runDue(now) has anything to run: most frames it has not, and need not build a target.
  bool anyDue(double now) const { return !items_.empty() && items_.front().due <= now; }
  void cancelRoutines(BehaviourId owner);
  void clear();
  size_t pending() const { return items_.size(); }

 private:
  struct Item {
    double due;
    uint64_t seq;
    BehaviourId owner;
    int op;            // -1 for a routine
    RoutineStep step;  // routines only
  };
  std::vector<Item> items_;  // a binary heap on (due, seq)
  uint64_t seq_ = 0;
};

}  // namespace ll
