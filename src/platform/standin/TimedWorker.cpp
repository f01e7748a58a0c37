// TimedWorker — runs tasks once their delay has passed, in due order.
#include "platform/standin/TimedWorker.h"

#include <algorithm>

namespace ll {

TimedWorker::TimedWorker(LoopTimer timer) : timer_(std::move(timer)) {}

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
  const uint64_t order = scheduled_++;
  tasks_.push_back({Clock::now() + delay, order, std::move(task)});
  std::push_heap(tasks_.begin(), tasks_.end(), later);
  const bool first = tasks_.front().order == order;
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  // The worker already wakes for an earlier task; waking it for a later one only costs a thread switch.
  if (first) wake_.notify_one();
}

bool TimedWorker::later(const Task& a, const Task& b) {
  return a.due != b.due ? a.due > b.due : a.order > b.order;
}

void TimedWorker::stop() {
  std::vector<Task> dropped;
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
    // A copy: a task scheduled during the wait may move the list's storage.
    if (const Clock::time_point due = tasks_.front().due; Clock::now() < due) {
      wake_.wait_until(lock, due);
      continue;
    }
    std::pop_heap(tasks_.begin(), tasks_.end(), later);
    std::function<void()> task = std::move(tasks_.back().run);
    tasks_.pop_back();
    // Run unlocked so a task may schedule another.
    lock.unlock();
    task();
    task = nullptr;
    lock.lock();
  }
}

}  // namespace ll
