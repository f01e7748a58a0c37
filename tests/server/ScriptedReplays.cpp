// ScriptedReplays — a replay checker for tests: a replay is a line saying how the game went.
#include "server/ScriptedReplays.h"

#include <string>
#include <thread>

namespace ll::test {

namespace {

// Judges a replay by its text alone: the first word picks how the check behaves, and the number
// after it is the score reached, so "plays 120" fails a claim of 121. check() counts the call,
// then answers at once, waits for open(), or runs until the deadline.
ReplayVerdict played(std::string_view points, const ReplayClaim& claim) {
  const std::string text(points);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
    return {false, "damaged replay"};
  if (std::stoll(text) != claim.score) return {false, "the replay's result differs"};
  return {true, ""};
}

}  // namespace

ReplayVerdict ScriptedReplays::check(std::string_view replay, const ReplayClaim& claim,
                                     std::chrono::steady_clock::time_point deadline) {
  ++checks_;
  if (replay.rfind("plays ", 0) == 0) return played(replay.substr(6), claim);
  if (replay.rfind("held ", 0) == 0) {
    std::unique_lock lock(mutex_);
    // The flag is tested before the first wait, so a replay held after open() passes straight
    // through.
    if (!opened_.wait_until(lock, deadline, [&] { return open_; }))
      return {false, "the check ran out of time"};
    return played(replay.substr(5), claim);
  }
  if (replay == "forever") {
    while (std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return {false, "the check ran out of time"};
  }
  return {false, "damaged replay"};
}

void ScriptedReplays::open() {
  {
    // Setting the flag under the mutex keeps a waiter from missing it between its test and its
    // sleep.
    std::lock_guard lock(mutex_);
    open_ = true;
  }
  opened_.notify_all();
}

}  // namespace ll::test
