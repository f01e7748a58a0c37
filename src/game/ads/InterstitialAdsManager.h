// InterstitialAdsManager — one interstitial per scene load, shown over the game-over screen when loaded.
#pragma once
#include <memory>
#include <string>

#include "host/AdClient.h"
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class InterstitialAdsManager : public Behaviour {
 public:
  std::unique_ptr<InterstitialAd> interstitial;

  InterstitialAdsManager() = default;
  InterstitialAdsManager(const InterstitialAdsManager& other) : Behaviour(other) {}

  void onStart() override;
  void GameOverAd();

  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const std::string& message);
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnAdLeavingApplication();

  static void bind(Binder<InterstitialAdsManager>& b);

 private:
  void RequestInterstitial();
};

}  // namespace ll
