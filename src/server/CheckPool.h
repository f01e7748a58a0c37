// CheckPool — checks pending submissions by replay on a bounded number of worker threads, with a
// bounded queue; submissions left pending by a stopped server are found in storage and checked.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/ReplayCheck.h"
#include "server/Storage.h"

namespace ll {

class CheckPool {
 public:
  struct Options {
    size_t workers = 2;
    size_t capacity = 256;                    // submissions queued or being checked
    std::chrono::milliseconds budget{10000};  // per check
    std::chrono::milliseconds sweep{1000};    // how often storage is searched for pending submissions
    std::function<void(const std::string&)> log;
  };
  CheckPool(Storage& storage, ReplayCheck& check, Options options);
  ~CheckPool();  // stops: submissions not yet checked stay pending in storage
  CheckPool(const CheckPool&) = delete;
  CheckPool& operator=(const CheckPool&) = delete;

  // Reserves a place for a submission about to be stored; false when the queue is full. Each reservation
  // ends with either `add` (once stored) or `release`.
  bool reserve();
  void add(const std::string& id);
  void release();

 private:
  void work();
  void sweep();
  void checkOne(const std::string& id);
  void say(const std::string& line) const;

  Storage& storage_;
  ReplayCheck& check_;
  Options options_;
  std::mutex mutex_;
  std::condition_variable wake_, sweepWake_;
  std::deque<std::string> queue_;
  std::vector<std::string> inFlight_;  // queued or being checked
  size_t reserved_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace ll
