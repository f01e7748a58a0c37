// GameServices — the online game-services client: sign-in, achievements, leaderboard.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "host/Ids.h"

namespace ll {

// Every result handler runs at most once, later, on the game thread, and only while its owner exists.
class GameServices {
 public:
  using Done = std::function<void(bool success)>;
  virtual ~GameServices() = default;
  virtual void activate() = 0;
  virtual void authenticate(BehaviourId owner, Done done) = 0;
  virtual void reportProgress(BehaviourId owner, const std::string& achievement, double percent,
                              Done done) = 0;
  virtual void reportScore(BehaviourId owner, int64_t score, const std::string& leaderboard, Done done) = 0;
  virtual void showLeaderboard() = 0;
};

}  // namespace ll
