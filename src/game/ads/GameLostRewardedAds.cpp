// GameLostRewardedAds — a plain rewarded video that grants nothing: one view per scene load.
#include "game/ads/GameLostRewardedAds.h"

#include "BuildConfig.h"

namespace ll {

void GameLostRewardedAds::onStart() {
  CreateAndLoadRewardedAd(config::kAdGameLost, false);
}

void GameLostRewardedAds::bind(Binder<GameLostRewardedAds>& b) {
  b.op("UserChoseToWatchAd", &GameLostRewardedAds::UserChoseToWatchAd);
}

}  // namespace ll
