// GameReplayCheck — the server's replay check: plays a submitted game again on the game's own engine and
// scene.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "server/ReplayCheck.h"

namespace ll {

struct Replay;

class GameReplayCheck : public ReplayCheck {
 public:
  // `scenePath`: the game's scene file, the same files the players' builds were made with. It is read
  // and built here, once, and every check plays on a copy of it (throws when it does not load).
  explicit GameReplayCheck(const std::string& scenePath);
  ReplayVerdict check(std::string_view replay, const ReplayClaim& claim,
                      std::chrono::steady_clock::time_point deadline) override;

  // Why the stored values a replay starts from are ones the game cannot have written; "" when they can be.
  static std::string impossibleStart(const Replay& replay);

 private:
  uint64_t build_;  // the fingerprint of the game code this server checks with
  std::shared_ptr<const Engine::BuiltScene> scene_;
};

}  // namespace ll
