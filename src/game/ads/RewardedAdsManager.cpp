// RewardedAdsManager — the menu's coins-for-ads rewarded video: 50 coins for a watched advertisement.
#include "game/ads/RewardedAdsManager.h"

#include "BuildConfig.h"
#include "game/SaveKeys.h"
#include "game/score/MoneyCount.h"
#include "game/score/Wallet.h"

namespace ll {

void RewardedAdsManager::onStart() {
  CreateAndLoadRewardedAd(config::kAdCoinsForAds, true);
}

// The client's reward type and amount are the network's business; the offer is always 50 coins.
void RewardedAdsManager::HandleUserEarnedReward(const Reward&) {
  prefs().together([&] { addSaturating(prefs(), keys::kMoney, 50); });
  if (auto* counter = find("MoneyTextMenu").behaviour<MoneyCount>()) counter->MoneyUpdate();
  find("50CoinsForAds").setActive(false);
}

void RewardedAdsManager::HandleRewardedAdClosed() {
  RewardedVideo::HandleRewardedAdClosed();
  CreateAndLoadRewardedAd(config::kAdCoinsForAds, true);
}

void RewardedAdsManager::bind(Binder<RewardedAdsManager>& b) {
  b.op("UserChoseToWatchAd", &RewardedAdsManager::UserChoseToWatchAd);
}

}  // namespace ll
