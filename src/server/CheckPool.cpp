// CheckPool — checks pending submissions by replay on a bounded number of worker threads, with a
// bounded queue; submissions left pending by a stopped server are found in storage and checked.
#include "server/CheckPool.h"

#include <algorithm>

#include "server/SqlBackend.h"

namespace ll {

CheckPool::CheckPool(Storage& storage, ReplayCheck& check, Options options)
    : storage_(storage), check_(check), options_(std::move(options)) {
  for (size_t i = 0; i < options_.workers; ++i) threads_.emplace_back([this] { work(); });
  threads_.emplace_back([this] { sweep(); });
}

CheckPool::~CheckPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  sweepWake_.notify_all();
  for (auto& t : threads_) t.join();
}

bool CheckPool::reserve() {
  std::lock_guard lock(mutex_);
  if (inFlight_.size() + reserved_ >= options_.capacity) return false;
  ++reserved_;
  return true;
}

void CheckPool::add(const std::string& id) {
  {
    std::lock_guard lock(mutex_);
    --reserved_;
    // The same submission sent twice is checked once.
    if (std::find(inFlight_.begin(), inFlight_.end(), id) != inFlight_.end()) return;
    inFlight_.push_back(id);
    queue_.push_back(id);
  }
  wake_.notify_one();
}

void CheckPool::release() {
  std::lock_guard lock(mutex_);
  --reserved_;
}

void CheckPool::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    const std::string id = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    checkOne(id);
    lock.lock();
    std::erase(inFlight_, id);
  }
}

void CheckPool::checkOne(const std::string& id) {
  try {
    const auto s = storage_.submission(id, true);
    if (!s || s->status != "pending") return;
    const auto verdict = check_.check(s->replay, {s->leaderboard, s->score},
                                      std::chrono::steady_clock::now() + options_.budget);
    storage_.settle(id, verdict.verified, verdict.verified ? "" : verdict.reason);
  } catch (const StorageUnavailable& e) {
    // Still pending in storage: the sweep brings it back once the database answers.
    say(std::string("check of a submission postponed: ") + e.what());
  } catch (const std::exception& e) {
    // A checker that fails on one replay would fail on it again: it is rejected, not retried forever.
    say(std::string("check of a submission failed: ") + e.what());
    try {
      storage_.settle(id, false, "the check failed");
    } catch (const StorageUnavailable&) {
    }
  }
}

void CheckPool::sweep() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    const size_t room = options_.capacity - std::min(options_.capacity, inFlight_.size() + reserved_);
    const auto skip = inFlight_;
    lock.unlock();
    std::vector<std::string> found;
    if (room > 0) {
      try {
        found = storage_.pending(room, skip);
      } catch (const StorageUnavailable& e) {
        say(std::string("pending submissions not read: ") + e.what());
      }
    }
    lock.lock();
    for (auto& id : found) {
      if (inFlight_.size() + reserved_ >= options_.capacity) break;
      if (std::find(inFlight_.begin(), inFlight_.end(), id) != inFlight_.end()) continue;
      inFlight_.push_back(id);
      queue_.push_back(std::move(id));
      wake_.notify_one();
    }
    sweepWake_.wait_for(lock, options_.sweep, [&] { return stopping_; });
  }
}

void CheckPool::say(const std::string& line) const {
  if (options_.log) options_.log(line);
}

}  // namespace ll
