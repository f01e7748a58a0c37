// AdNotice — one notification of an ad, and the one place that turns it into a call of the ad's
// handlers (or a handler's call into a notice): the stand-in network, the recorder and the replayer
// all go through it, so a kind of notice always reaches the same handler.
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "host/AdClient.h"

namespace ll {

struct AdNotice {
  // The numbers are kept in replay files: add at the end only.
  enum Kind : uint8_t {
    kLoaded,
    kFailedToLoad,
    kOpening,  // a rewarded ad's onOpening, an interstitial's onOpened
    kFailedToShow,
    kEarnedReward,
    kClosed,
    kLeavingApplication,
    kKindCount
  };
  AdNotice(Kind of = kLoaded, std::string words = {}, double reward = 0)
      : kind(of), text(std::move(words)), amount(reward) {}
  Kind kind;
  std::string text;  // a failure's message, or the reward's type
  double amount;     // the reward's amount
};

// The live ad object notices go to, of either kind; it unhooks itself as it goes, and a notice finding
// no ad, or an ad with no handler for its kind (an interstitial's failure to show), does nothing.
struct AdTarget {
  RewardedAd* rewarded = nullptr;
  InterstitialAd* interstitial = nullptr;

  void attach(RewardedAd* ad) { rewarded = ad; }
  void attach(InterstitialAd* ad) { interstitial = ad; }
  bool exists() const { return rewarded || interstitial; }
  // The handler is called from a copy: it may replace, and so destroy, its own ad.
  void deliver(const AdNotice& notice) const;
};

// What hears an ad's notices as notices (the recorder's ads): it must outlive the ad it listens to.
class AdListener {
 public:
  virtual void heard(const AdNotice& notice) = 0;

 protected:
  ~AdListener() = default;
};

// Points every handler of `ad` at `listener`. The handlers hold only the listener and the kind, so
// hooking an ad allocates nothing.
void listen(RewardedAd& ad, AdListener& listener);
void listen(InterstitialAd& ad, AdListener& listener);

}  // namespace ll
