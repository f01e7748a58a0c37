// AdNotice — one notification of an ad, and the one place it meets the ad's handlers.
#include "engine/AdNotice.h"

#include <functional>

namespace ll {

namespace {

// Where each kind of notice goes on one ad: null where its kind of ad has no such handler.
struct Handlers {
  std::function<void()>* loaded;
  std::function<void(const std::string&)>* failedToLoad;
  std::function<void()>* opening;
  std::function<void(const std::string&)>* failedToShow;
  std::function<void(const Reward&)>* earnedReward;
  std::function<void()>* closed;
  std::function<void()>* leavingApplication;
};

Handlers handlersOf(RewardedAd& ad) {
  return {&ad.onLoaded,           &ad.onFailedToLoad, &ad.onOpening, &ad.onFailedToShow,
          &ad.onUserEarnedReward, &ad.onClosed,       nullptr};
}

Handlers handlersOf(InterstitialAd& ad) {
  return {&ad.onLoaded, &ad.onFailedToLoad,      &ad.onOpened, nullptr, nullptr,
          &ad.onClosed, &ad.onLeavingApplication};
}

template <class Handler, class... Args>
void call(const Handler* handler, const Args&... args) {
  if (!handler) return;
  Handler copy = *handler;
  if (copy) copy(args...);
}

void deliver(const Handlers& to, const AdNotice& notice) {
  switch (notice.kind) {
    case AdNotice::kLoaded:
      return call(to.loaded);
    case AdNotice::kFailedToLoad:
      return call(to.failedToLoad, notice.text);
    case AdNotice::kOpening:
      return call(to.opening);
    case AdNotice::kFailedToShow:
      return call(to.failedToShow, notice.text);
    case AdNotice::kEarnedReward:
      return call(to.earnedReward, Reward{notice.text, notice.amount});
    case AdNotice::kClosed:
      return call(to.closed);
    case AdNotice::kLeavingApplication:
      return call(to.leavingApplication);
    case AdNotice::kKindCount:
      return;
  }
}

void listen(const Handlers& on, AdListener& listener) {
  AdListener* to = &listener;
  auto plain = [to](AdNotice::Kind kind) { return [to, kind] { to->heard({kind}); }; };
  auto worded = [to](AdNotice::Kind kind) {
    return [to, kind](const std::string& text) { to->heard({kind, text}); };
  };
  *on.loaded = plain(AdNotice::kLoaded);
  *on.failedToLoad = worded(AdNotice::kFailedToLoad);
  *on.opening = plain(AdNotice::kOpening);
  *on.closed = plain(AdNotice::kClosed);
  if (on.failedToShow) *on.failedToShow = worded(AdNotice::kFailedToShow);
  if (on.earnedReward)
    *on.earnedReward = [to](const Reward& r) { to->heard({AdNotice::kEarnedReward, r.type, r.amount}); };
  if (on.leavingApplication) *on.leavingApplication = plain(AdNotice::kLeavingApplication);
}

}  // namespace

// Nothing of the target is read once the handler runs: it may have destroyed the object holding it.
void AdTarget::deliver(const AdNotice& notice) const {
  if (rewarded) return ll::deliver(handlersOf(*rewarded), notice);
  if (interstitial) ll::deliver(handlersOf(*interstitial), notice);
}

void listen(RewardedAd& ad, AdListener& listener) {
  listen(handlersOf(ad), listener);
}

void listen(InterstitialAd& ad, AdListener& listener) {
  listen(handlersOf(ad), listener);
}

}  // namespace ll
