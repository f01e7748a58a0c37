// RewardedVideo — what every rewarded-video behaviour shares: its ad object, the six handlers, the show.
#include "game/ads/RewardedVideo.h"

#include "host/Runtime.h"

namespace ll {

// Prepares a rewarded video for a behaviour and turns the ad object's callbacks into member calls.
// Derived classes call CreateAndLoadRewardedAd at start, and a later UserChoseToWatchAd shows the
// ad; before it has loaded, or without an ad object, the request does nothing. The reward and
// closed handlers are virtual, so derived classes decide what those events do.
void RewardedVideo::UserChoseToWatchAd() {
  if (rewardedAd && rewardedAd->isLoaded()) rewardedAd->show();
}

void RewardedVideo::HandleRewardedAdLoaded() {
  log("HandleRewardedAdLoaded event received");
}

void RewardedVideo::HandleRewardedAdFailedToLoad(const std::string& message) {
  log("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void RewardedVideo::HandleRewardedAdOpening() {
  log("HandleRewardedAdOpening event received");
}

void RewardedVideo::HandleRewardedAdFailedToShow(const std::string& message) {
  log("HandleRewardedAdFailedToShow event received with message: " + message);
}

// A derived class that does not override this, such as GameLostRewardedAds, grants nothing.
void RewardedVideo::HandleUserEarnedReward(const Reward&) {}

void RewardedVideo::HandleRewardedAdClosed() {
  log("HandleRewardedAdClosed event received");
}

void RewardedVideo::CreateAndLoadRewardedAd(const std::string& placement, bool childDirected) {
  rewardedAd = rt().ads().createRewarded(placement, id());
  if (!rewardedAd) return;  // a client with no advertising at all
  RewardedAd& ad = *rewardedAd;
  // The handlers are attached before the load, so even a result reported inside that call reaches
  // them.
  ad.onLoaded = [this] { HandleRewardedAdLoaded(); };
  ad.onFailedToLoad = [this](const std::string& message) { HandleRewardedAdFailedToLoad(message); };
  ad.onOpening = [this] { HandleRewardedAdOpening(); };
  ad.onFailedToShow = [this](const std::string& message) { HandleRewardedAdFailedToShow(message); };
  ad.onUserEarnedReward = [this](const Reward& reward) { HandleUserEarnedReward(reward); };
  ad.onClosed = [this] { HandleRewardedAdClosed(); };
  AdRequest request;
  if (childDirected) request.tagForChildDirectedTreatment(true);
  ad.load(request);
}

}  // namespace ll
