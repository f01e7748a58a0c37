// TimedWorker — one background thread that runs tasks once their delay has passed, in due order.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace ll {

class TimedWorker {
 public:
  TimedWorker() = default;
  ~TimedWorker();
  TimedWorker(const TimedWorker&) = delete;
  TimedWorker& operator=(const TimedWorker&) = delete;

  // Any thread. The thread starts with the first task; tasks due at the same moment run in the order
  // they were scheduled. Ignored once stopped.
  void schedule(double delaySeconds, std::function<void()> task);
  // Drops the tasks not yet run and joins the thread; a task already running finishes first.
  void stop();

 private:
  using Clock = std::chrono::steady_clock;
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::multimap<Clock::time_point, std::function<void()>> tasks_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace ll
