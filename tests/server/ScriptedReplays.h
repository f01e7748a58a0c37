// ScriptedReplays — a replay checker for tests: a replay is a line saying how the game went.
#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "server/ReplayCheck.h"

namespace ll::test {

// "plays N": a game that ends with N points; "forever": one that never ends; "held N": plays N once
// open() is called; anything else is damaged.
class ScriptedReplays : public ReplayCheck {
 public:
  ReplayVerdict check(std::string_view replay, const ReplayClaim& claim,
                      std::chrono::steady_clock::time_point deadline) override;
  void open();
  int checks() const { return checks_; }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
  std::atomic<int> checks_{0};
};

}  // namespace ll::test
