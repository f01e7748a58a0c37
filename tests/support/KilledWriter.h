// KilledWriter — runs a writer in a child process and kills it at a random moment, so a test can check
// what a save cut short leaves on disk.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <random>

namespace ll::test {

class KilledWriter {
 public:
  struct Kill {
    bool started = false;  // the child got as far as signalling it was ready
    int status = 0;        // as waitpid reports it
  };

  explicit KilledWriter(uint32_t seed);
  ~KilledWriter();
  KilledWriter(const KilledWriter&) = delete;
  KilledWriter& operator=(const KilledWriter&) = delete;

  // Shared with every child: a writer stores here each update it has begun, before it begins it.
  std::atomic<int32_t>& begun() { return *begun_; }

  // Forks `writer(readyFd)`, which sets up, calls signalReady(readyFd), then writes until killed. Once the
  // child is ready, `settle` (if given) runs, then the child is let run up to 80 ms more and killed.
  Kill killOne(const std::function<void(int readyFd)>& writer, const std::function<void()>& settle = nullptr);

  // Called by the child once its store is open; exits the child if the parent is gone.
  static void signalReady(int readyFd);

 private:
  std::atomic<int32_t>* begun_;
  std::mt19937 random_;
  std::uniform_int_distribution<int> delayMicros_{0, 80000};
};

}  // namespace ll::test
