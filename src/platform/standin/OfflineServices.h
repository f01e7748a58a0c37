// OfflineServices — a game-services client that is never reached: no result ever comes back.
#pragma once
#include <cstdint>
#include <string>

#include "host/GameServices.h"

namespace ll {

class OfflineServices : public GameServices {
 public:
  void activate() override {}
  void authenticate(BehaviourId, Done) override {}
  void reportProgress(BehaviourId, const std::string&, double, Done) override {}
  void reportScore(BehaviourId, int64_t, const std::string&, Done) override {}
  void showLeaderboard() override {}
};

}  // namespace ll
