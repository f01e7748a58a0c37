// InterstitialAdsManager — one interstitial per scene load, shown over the game-over screen when loaded.
#include "game/ads/InterstitialAdsManager.h"

#include "BuildConfig.h"
#include "host/Runtime.h"

namespace ll {

void InterstitialAdsManager::onStart() {
  RequestInterstitial();
}

void InterstitialAdsManager::GameOverAd() {
  if (interstitial && interstitial->isLoaded()) interstitial->show();
}

void InterstitialAdsManager::HandleOnAdLoaded() {
  log("HandleAdLoaded event received");
}

void InterstitialAdsManager::HandleOnAdFailedToLoad(const std::string& message) {
  log("HandleFailedToReceiveAd event received with message: " + message);
}

void InterstitialAdsManager::HandleOnAdOpened() {
  log("HandleAdOpened event received");
}

void InterstitialAdsManager::HandleOnAdClosed() {
  log("HandleAdClosed event received");
}

void InterstitialAdsManager::HandleOnAdLeavingApplication() {
  log("HandleAdLeavingApplication event received");
}

// The handlers go on after the load call: the client never reports inside it.
void InterstitialAdsManager::RequestInterstitial() {
  interstitial = rt().ads().createInterstitial(config::kAdInterstitial, id());
  if (!interstitial) return;  // a client with no advertising at all
  InterstitialAd& ad = *interstitial;
  ad.load(AdRequest().tagForChildDirectedTreatment(true));
  ad.onLoaded = [this] { HandleOnAdLoaded(); };
  ad.onFailedToLoad = [this](const std::string& message) { HandleOnAdFailedToLoad(message); };
  ad.onOpened = [this] { HandleOnAdOpened(); };
  ad.onClosed = [this] { HandleOnAdClosed(); };
  ad.onLeavingApplication = [this] { HandleOnAdLeavingApplication(); };
}

void InterstitialAdsManager::bind(Binder<InterstitialAdsManager>& b) {
  b.op("GameOverAd", &InterstitialAdsManager::GameOverAd);
}

}  // namespace ll
