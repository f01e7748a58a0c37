// GameLostRewardedAds — a plain rewarded video that grants nothing: one view per scene load.
#pragma once
#include "game/ads/RewardedVideo.h"
#include "host/Registry.h"

namespace ll {

class GameLostRewardedAds : public RewardedVideo {
 public:
  void onStart() override;

  static void bind(Binder<GameLostRewardedAds>& b);
};

}  // namespace ll
