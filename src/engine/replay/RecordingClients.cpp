// RecordingClients — the ad and services clients as the game sees them while it is recorded.
#include "engine/replay/RecordingClients.h"

#include <utility>

namespace ll {

namespace {

// Calls the game's handler from a copy: the handler may replace, and so destroy, the ad it came from.
template <class Handler, class... Args>
void forward(const Handler& handler, const Args&... args) {
  Handler copy = handler;
  if (copy) copy(args...);
}

class RecordedRewarded final : public RewardedAd {
 public:
  RecordedRewarded(std::unique_ptr<RewardedAd> inner, ReplayRecorder& recorder)
      : inner_(std::move(inner)), recorder_(recorder), index_(recorder.adCreated()) {
    inner_->onLoaded = [this] { note(ReplayNote::kLoaded), forward(onLoaded); };
    inner_->onFailedToLoad = [this](const std::string& m) {
      note(ReplayNote::kFailedToLoad, m), forward(onFailedToLoad, m);
    };
    inner_->onOpening = [this] { note(ReplayNote::kOpening), forward(onOpening); };
    inner_->onFailedToShow = [this](const std::string& m) {
      note(ReplayNote::kFailedToShow, m), forward(onFailedToShow, m);
    };
    inner_->onUserEarnedReward = [this](const Reward& r) {
      note(ReplayNote::kEarnedReward, r.type, r.amount), forward(onUserEarnedReward, r);
    };
    inner_->onClosed = [this] { note(ReplayNote::kClosed), forward(onClosed); };
  }
  void load(const AdRequest& request) override { inner_->load(request); }
  bool isLoaded() const override {
    const bool loaded = inner_->isLoaded();
    recorder_.loadedAnswer(loaded);
    return loaded;
  }
  void show() override { inner_->show(); }

 private:
  void note(ReplayNote::Event event, const std::string& text = {}, double amount = 0) {
    recorder_.delivered(ReplayNote::kAd, index_, event, text, amount);
  }
  std::unique_ptr<RewardedAd> inner_;
  ReplayRecorder& recorder_;
  uint32_t index_;
};

class RecordedInterstitial final : public InterstitialAd {
 public:
  RecordedInterstitial(std::unique_ptr<InterstitialAd> inner, ReplayRecorder& recorder)
      : inner_(std::move(inner)), recorder_(recorder), index_(recorder.adCreated()) {
    inner_->onLoaded = [this] { note(ReplayNote::kLoaded), forward(onLoaded); };
    inner_->onFailedToLoad = [this](const std::string& m) {
      note(ReplayNote::kFailedToLoad, m), forward(onFailedToLoad, m);
    };
    inner_->onOpened = [this] { note(ReplayNote::kOpening), forward(onOpened); };
    inner_->onClosed = [this] { note(ReplayNote::kClosed), forward(onClosed); };
    inner_->onLeavingApplication = [this] {
      note(ReplayNote::kLeavingApplication), forward(onLeavingApplication);
    };
  }
  void load(const AdRequest& request) override { inner_->load(request); }
  bool isLoaded() const override {
    const bool loaded = inner_->isLoaded();
    recorder_.loadedAnswer(loaded);
    return loaded;
  }
  void show() override { inner_->show(); }

 private:
  void note(ReplayNote::Event event, const std::string& text = {}) {
    recorder_.delivered(ReplayNote::kAd, index_, event, text);
  }
  std::unique_ptr<InterstitialAd> inner_;
  ReplayRecorder& recorder_;
  uint32_t index_;
};

}  // namespace

std::unique_ptr<RewardedAd> RecordingAdClient::createRewarded(const std::string& placement,
                                                              BehaviourId owner) {
  std::unique_ptr<RewardedAd> ad = inner_.createRewarded(placement, owner);
  if (!ad) return nullptr;
  return std::make_unique<RecordedRewarded>(std::move(ad), recorder_);
}

std::unique_ptr<InterstitialAd> RecordingAdClient::createInterstitial(const std::string& placement,
                                                                      BehaviourId owner) {
  std::unique_ptr<InterstitialAd> ad = inner_.createInterstitial(placement, owner);
  if (!ad) return nullptr;
  return std::make_unique<RecordedInterstitial>(std::move(ad), recorder_);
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
                      ok ? ReplayNote::kLoaded : ReplayNote::kFailedToLoad);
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
