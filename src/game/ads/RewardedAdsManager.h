// RewardedAdsManager — the menu's coins-for-ads rewarded video: 50 coins for a watched advertisement.
#pragma once
#include <memory>
#include <string>

#include "host/AdClient.h"
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class RewardedAdsManager : public Behaviour {
 public:
  std::unique_ptr<RewardedAd> rewardedAd;

  RewardedAdsManager() = default;
  // Copies (template instances) never share an advertisement; a copy prepares its own at start.
  RewardedAdsManager(const RewardedAdsManager& other) : Behaviour(other) {}

  void onStart() override;
  void UserChoseToWatchAd();

  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const std::string& message);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const std::string& message);
  void HandleUserEarnedReward(const Reward& reward);
  void HandleRewardedAdClosed();

  static void bind(Binder<RewardedAdsManager>& b);

 private:
  void CreateAndLoadRewardedAd();
};

}  // namespace ll
