// TimedWorker — runs tasks once their delay has passed, in due order: on one background thread of its
// own, or through the host's timer where there are no threads.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/LoopTimer.h"

namespace ll {

class TimedWorker {
 public:
  // An empty timer: a thread of its own.
  explicit TimedWorker(LoopTimer timer = {});
  ~TimedWorker();
  TimedWorker(const TimedWorker&) = delete;
  TimedWorker& operator=(const TimedWorker&) = delete;

  // Any thread. The thread starts with the first task; tasks due at the same moment run in the order
  // they were scheduled. Ignored once stopped. With a host timer, tasks run on the host's loop.
  void schedule(double delaySeconds, std::function<void()> task);
  // Drops the tasks not yet run and joins the thread; a task already running finishes first. A host
  // timer may still call back later: those calls find the worker stopped and do nothing.
  void stop();

 private:
  using Clock = std::chrono::steady_clock;
  struct Task {
    Clock::time_point due;
    uint64_t order;  // among tasks due at the same moment, the first scheduled runs first
    std::function<void()> run;
  };
  static bool later(const Task& a, const Task& b);
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  // A heap, soonest on top, in a list that keeps its storage: scheduling in steady play allocates nothing.
  std::vector<Task> tasks_;
  uint64_t scheduled_ = 0;
  bool stopping_ = false;
  std::thread thread_;
  LoopTimer timer_;
  std::shared_ptr<bool> live_ = std::make_shared<bool>(true);  // host timer: false once stopped
};

}  // namespace ll
