// ReplayCheck — decides whether a submitted replay reproduces the score it claims, by playing it again.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace ll {

struct ReplayClaim {
  std::string leaderboard;
  int64_t score = 0;
};

struct ReplayVerdict {
  bool verified = false;
  std::string reason;  // why not: "the replay's result differs", "damaged replay", "unknown build", ...
};

class ReplayCheck {
 public:
  virtual ~ReplayCheck() = default;
  // Runs on the server's check workers, several at once. A check still running at `deadline` gives up
  // with a rejection; it must not throw.
  virtual ReplayVerdict check(std::string_view replay, const ReplayClaim& claim,
                              std::chrono::steady_clock::time_point deadline) = 0;
};

}  // namespace ll
