// RewardedAdsManager — the menu's coins-for-ads rewarded video: 50 coins for a watched advertisement.
#include "game/ads/RewardedAdsManager.h"

namespace ll {

void RewardedAdsManager::onStart() {}
void RewardedAdsManager::UserChoseToWatchAd() {}
void RewardedAdsManager::HandleRewardedAdLoaded() {}
void RewardedAdsManager::HandleRewardedAdFailedToLoad(const std::string&) {}
void RewardedAdsManager::HandleRewardedAdOpening() {}
void RewardedAdsManager::HandleRewardedAdFailedToShow(const std::string&) {}
void RewardedAdsManager::HandleUserEarnedReward(const Reward&) {}
void RewardedAdsManager::HandleRewardedAdClosed() {}
void RewardedAdsManager::CreateAndLoadRewardedAd() {}

void RewardedAdsManager::bind(Binder<RewardedAdsManager>& b) {
  b.op("UserChoseToWatchAd", &RewardedAdsManager::UserChoseToWatchAd);
}

}  // namespace ll
