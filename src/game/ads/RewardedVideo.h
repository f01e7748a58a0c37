// RewardedVideo — what every rewarded-video behaviour shares: its ad object, the six handlers, the show.
#pragma once
#include <memory>
#include <string>

#include "host/AdClient.h"
#include "host/Behaviour.h"

namespace ll {

class RewardedVideo : public Behaviour {
 public:
  std::unique_ptr<RewardedAd> rewardedAd;

  RewardedVideo() = default;
  // Copies never share an advertisement; a copy prepares its own at start.
  RewardedVideo(const RewardedVideo& other) : Behaviour(other) {}

  void UserChoseToWatchAd();

  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const std::string& message);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const std::string& message);
  virtual void HandleUserEarnedReward(const Reward& reward);
  virtual void HandleRewardedAdClosed();

 protected:
  // Creates the ad object for the placement, attaches the six handlers, then loads it. The request
  // carries the child-directed flag only when asked to.
  void CreateAndLoadRewardedAd(const std::string& placement, bool childDirected);
};

}  // namespace ll
