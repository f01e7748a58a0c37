// InterstitialAdsManager — one interstitial per scene load, shown over the game-over screen when loaded.
#include "game/ads/InterstitialAdsManager.h"

namespace ll {

void InterstitialAdsManager::onStart() {}
void InterstitialAdsManager::GameOverAd() {}
void InterstitialAdsManager::HandleOnAdLoaded() {}
void InterstitialAdsManager::HandleOnAdFailedToLoad(const std::string&) {}
void InterstitialAdsManager::HandleOnAdOpened() {}
void InterstitialAdsManager::HandleOnAdClosed() {}
void InterstitialAdsManager::HandleOnAdLeavingApplication() {}
void InterstitialAdsManager::RequestInterstitial() {}

void InterstitialAdsManager::bind(Binder<InterstitialAdsManager>& b) {
  b.op("GameOverAd", &InterstitialAdsManager::GameOverAd);
}

}  // namespace ll
