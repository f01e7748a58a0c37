// TimedWorker — runs tasks once their delay has passed, in due order.
#include "platform/sim/TimedWorker.h"

#include <algorithm>

namespace ll {

TimedWorker::TimedWorker(HostTimer timer) : timer_(std::move(timer)) {}

TimedWorker::~TimedWorker() {
  stop();
}

void TimedWorker::schedule(double delaySeconds, std::function<void()> task) {
  if (!task) return;
  if (timer_) {
    if (*live_)
      timer_(delaySeconds, [live = live_, task = std::move(task)] {
        if (*live) task();
      });
    return;
  }
  auto delay =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.0, delaySeconds)));
  std::lock_guard<std::mutex> lock(mutex_);
  if (stopping_) return;
  const auto added = tasks_.emplace(Clock::now() + delay, std::move(task));
  const bool first = added == tasks_.begin();
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  // The worker already wakes for an earlier task; waking it for a later one only costs a thread switch.
  if (first) wake_.notify_one();
}

void TimedWorker::stop() {
  std::multimap<Clock::time_point, std::function<void()>> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    *live_ = false;
    dropped.swap(tasks_);
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void TimedWorker::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (tasks_.empty()) {
      wake_.wait(lock);
      continue;
    }
    auto first = tasks_.begin();
    if (Clock::now() < first->first) {
      wake_.wait_until(lock, first->first);
      continue;
    }
    std::function<void()> task = std::move(first->second);
    tasks_.erase(first);
    // Run unlocked so a task may schedule another.
    lock.unlock();
    task();
    task = nullptr;
    lock.lock();
  }
}

}  // namespace ll
