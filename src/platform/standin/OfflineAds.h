// OfflineAds — an ad client with no advertising at all, for hosts that run without a network.
#pragma once
#include <memory>
#include <string>

#include "host/AdClient.h"

namespace ll {

class OfflineAds : public AdClient {
 public:
  std::unique_ptr<RewardedAd> createRewarded(const std::string&, BehaviourId) override { return nullptr; }
  std::unique_ptr<InterstitialAd> createInterstitial(const std::string&, BehaviourId) override {
    return nullptr;
  }
};

}  // namespace ll
