// GameReplayCheck — the server's replay check: plays a submitted game again on the game's own engine and
// scene.
#pragma once
#include <mutex>
#include <string>

#include "server/ReplayCheck.h"

namespace ll {

struct Replay;

class GameReplayCheck : public ReplayCheck {
 public:
  // `scenePath`: the game's scene file, the same files the players' builds were made with.
  explicit GameReplayCheck(std::string scenePath);
  ReplayVerdict check(std::string_view replay, const ReplayClaim& claim,
                      std::chrono::steady_clock::time_point deadline) override;

  // Why the stored values a replay starts from are ones the game cannot have written; "" when they can be.
  static std::string impossibleStart(const Replay& replay);

 private:
  std::string scenePath_;
  // The game keeps a value of its own process-wide (whether the player signed in) that a replay sets
  // for its run and puts back after it, so two replays in one process cannot run at once.
  std::mutex running_;
};

}  // namespace ll
