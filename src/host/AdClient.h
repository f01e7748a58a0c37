// AdClient — the advertising client: rewarded and interstitial ad objects and their notifications.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "host/Ids.h"

namespace ll {

// A request is built fresh for every load; the game only ever sets the child-directed flag.
struct AdRequest {
  bool childDirectedSet = false;
  bool childDirected = false;
  AdRequest& tagForChildDirectedTreatment(bool on) {
    childDirectedSet = true;
    childDirected = on;
    return *this;
  }
};

struct Reward {
  std::string type;
  double amount = 0;
};

// Notifications reach the handlers on the game thread only, and never after the owning behaviour is gone.
class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  virtual void load(const AdRequest& request) = 0;  // the outcome arrives later, never inside this call
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;

  std::function<void()> onLoaded;
  std::function<void(const std::string& message)> onFailedToLoad;
  std::function<void()> onOpening;
  std::function<void(const std::string& message)> onFailedToShow;
  std::function<void(const Reward& reward)> onUserEarnedReward;
  std::function<void()> onClosed;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void load(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;

  std::function<void()> onLoaded;
  std::function<void(const std::string& message)> onFailedToLoad;
  std::function<void()> onOpened;
  std::function<void()> onClosed;
  std::function<void()> onLeavingApplication;
};

class AdClient {
 public:
  virtual ~AdClient() = default;
  // The owner is the behaviour whose handlers the ad calls; when it is gone, notifications are dropped.
  virtual std::unique_ptr<RewardedAd> createRewarded(const std::string& placement, BehaviourId owner) = 0;
  virtual std::unique_ptr<InterstitialAd> createInterstitial(const std::string& placement,
                                                             BehaviourId owner) = 0;
};

}  // namespace ll
