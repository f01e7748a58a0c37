// SaveWriter — puts a file's newest contents on disk soon after each change, on a thread of its own
// or on the front end's timer, so that a change never waits for the disk.
#include "engine/save/SaveWriter.h"

#include <algorithm>
#include <utility>

namespace ll {

SaveWriter::SaveWriter(Desc desc) : desc_(std::move(desc)) {
  if (!desc_.timer) thread_ = std::thread([this] { run(); });
}

SaveWriter::~SaveWriter() {
  std::unique_lock<std::mutex> lock(mutex_);
  stopping_ = true;
  if (desc_.timer) {
    saveOnce(lock);
    return;
  }
  lock.unlock();
  wake_.notify_one();
  thread_.join();
}

void SaveWriter::changed() {
  std::unique_lock<std::mutex> lock(mutex_);
  const bool first = !pending();
  if (first) firstChange_ = Clock::now();
  ++version_;
  if (first && desc_.timer) return schedule(due());
  lock.unlock();
  // Only the first change wakes the thread; later ones would wake it just to wait on (the game writes
  // a key at every coin and every log).
  if (first) wake_.notify_one();
}

SaveWriter::Clock::time_point SaveWriter::due() const {
  return std::max(firstChange_ + desc_.delay, lastSave_ + desc_.spacing);
}

void SaveWriter::schedule(Clock::time_point when) {
  const double seconds = std::chrono::duration<double>(when - Clock::now()).count();
  desc_.timer(std::max(seconds, 0.0), [alive = std::weak_ptr<int>(alive_), this] {
    if (!alive.expired()) onTimer();
  });
}

void SaveWriter::onTimer() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!pending()) return;
  if (Clock::now() < due()) return schedule(due());
  saveOnce(lock);
  if (pending()) schedule(due());
}

void SaveWriter::flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (version_ == savedVersion_) return;
  if (desc_.timer) {
    saveOnce(lock);
    return;
  }
  const uint64_t ticket = ++flushRequests_;
  wake_.notify_one();
  saved_.wait(lock, [&] { return flushesServed_ >= ticket; });
}

void SaveWriter::settle() {
  std::lock_guard<std::mutex> lock(mutex_);
  attemptedVersion_ = savedVersion_ = version_;
}

void SaveWriter::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || flushWanted() || pending(); });
    if (!stopping_ && !flushWanted()) {
      wake_.wait_until(lock, due(), [&] { return stopping_ || flushWanted(); });
    }
    const bool last = stopping_;
    saveOnce(lock);
    if (last) return;
  }
}

// Called and returns with the lock held; the disk is touched only while it is released.
void SaveWriter::saveOnce(std::unique_lock<std::mutex>& lock) {
  const uint64_t target = version_;
  const uint64_t served = flushRequests_;
  const bool needed = target != savedVersion_;
  lock.unlock();
  const bool ok = needed && attempt();
  lock.lock();
  attemptedVersion_ = target;
  if (ok) savedVersion_ = target;
  if (needed) lastSave_ = Clock::now();
  flushesServed_ = served;
  saved_.notify_all();
}

bool SaveWriter::attempt() {
  std::string error;
  if (desc_.save(error)) {
    if (failing_ && desc_.log) desc_.log(desc_.what + " are being saved again.");
    failing_ = false;
    return true;
  }
  if (!failing_ && desc_.log) {
    desc_.log(desc_.what + " could not be saved to " + desc_.where + " (" + error +
              "); they are kept in memory and saving will be tried again after the next change.");
  }
  failing_ = true;
  return false;
}

}  // namespace ll
