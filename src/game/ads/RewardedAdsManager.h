// RewardedAdsManager — the menu's coins-for-ads rewarded video: 50 coins for a watched advertisement.
#pragma once
#include "game/ads/RewardedVideo.h"
#include "host/Registry.h"

namespace ll {

class RewardedAdsManager : public RewardedVideo {
 public:
  void onStart() override;
  void HandleUserEarnedReward(const Reward& reward) override;
  void HandleRewardedAdClosed() override;

  static void bind(Binder<RewardedAdsManager>& b);
};

}  // namespace ll
