// RecordingClients — the ad and services clients as the game sees them while it is recorded.
#include "engine/replay/RecordingClients.h"

#include <utility>

namespace ll {

namespace {

// An ad of either kind: what its client notifies is recorded, then handed to the game's handlers.
template <class Ad>
class RecordedAd final : public Ad, AdListener {
 public:
  RecordedAd(std::unique_ptr<Ad> inner, ReplayRecorder& recorder)
      : inner_(std::move(inner)), recorder_(recorder), index_(recorder.adCreated()) {
    self_.attach(static_cast<Ad*>(this));
    listen(*inner_, *this);
  }
  // The game's handler may replace, and so destroy, this ad: nothing of it is touched after.
  void heard(const AdNotice& notice) override {
    recorder_.delivered(ReplayNote::kAd, index_, notice);
    self_.deliver(notice);
  }
  void load(const AdRequest& request) override { inner_->load(request); }
  bool isLoaded() const override {
    const bool loaded = inner_->isLoaded();
    recorder_.loadedAnswer(loaded);
    return loaded;
  }
  void show() override { inner_->show(); }

 private:
  std::unique_ptr<Ad> inner_;
  ReplayRecorder& recorder_;
  uint32_t index_;
  AdTarget self_;  // the game's handlers, on this object
};

template <class Ad>
std::unique_ptr<Ad> recorded(std::unique_ptr<Ad> ad, ReplayRecorder& recorder) {
  if (!ad) return nullptr;
  return std::make_unique<RecordedAd<Ad>>(std::move(ad), recorder);
}

}  // namespace

std::unique_ptr<RewardedAd> RecordingAdClient::createRewarded(const std::string& placement,
                                                              BehaviourId owner) {
  return recorded(inner_.createRewarded(placement, owner), recorder_);
}

std::unique_ptr<InterstitialAd> RecordingAdClient::createInterstitial(const std::string& placement,
                                                                      BehaviourId owner) {
  return recorded(inner_.createInterstitial(placement, owner), recorder_);
}

GameServices::Done RecordingServices::wait(Done done) {
  size_t slot = waiting_.size();
  if (free_.empty()) {
    waiting_.emplace_back();
  } else {
    slot = free_.back();
    free_.pop_back();
  }
  waiting_[slot] = {recorder_.servicesCall(), std::move(done)};
  return [this, slot](bool ok) { answer(slot, ok); };
}

// A client runs each handler at most once, so the slot is free again as soon as it is answered.
void RecordingServices::answer(size_t slot, bool ok) {
  Waiting waiting = std::move(waiting_[slot]);
  waiting_[slot].done = nullptr;
  free_.push_back(slot);
  recorder_.delivered(ReplayNote::kServices, waiting.call,
                      {ok ? AdNotice::kLoaded : AdNotice::kFailedToLoad});
  if (waiting.done) waiting.done(ok);
}

void RecordingServices::authenticate(BehaviourId owner, Done done) {
  inner_.authenticate(owner, wait(std::move(done)));
}

void RecordingServices::reportProgress(BehaviourId owner, const std::string& achievement, double percent,
                                       Done done) {
  recorder_.reported(ReplayReports::kAchievement, achievement, percent);
  inner_.reportProgress(owner, achievement, percent, wait(std::move(done)));
}

void RecordingServices::reportScore(BehaviourId owner, int64_t score, const std::string& leaderboard,
                                    Done done) {
  recorder_.reported(ReplayReports::kScore, leaderboard, static_cast<double>(score));
  inner_.reportScore(owner, score, leaderboard, wait(std::move(done)));
}

}  // namespace ll
