// ReplayClients — the ad and services clients of a replay.
#include "engine/replay/ReplayClients.h"

#include <utility>

namespace ll {

// The answers isLoaded() gave, in call order over every ad. Should a replay go its own way and ask more
// often, the ad answers from what it was told since its last load.
struct ReplayAdClient::Answers {
  std::vector<bool> recorded;
  size_t next = 0;
  bool answer(bool fallback) { return next < recorded.size() ? recorded[next++] : fallback; }
};

// What a recorded notification needs of its ad; shared with the queued notification, so either may go
// first: the ad only unhooks itself, and a notification finding no ad does nothing.
struct ReplayAdClient::Slot {
  BehaviourId owner;
  AdTarget ad;
  bool loaded = false;

  void raise(const ReplayNote& note) {
    loaded = note.notice.kind == AdNotice::kLoaded;
    ad.deliver(note.notice);
  }
};

namespace {

template <class Ad>
class ReplayedAd final : public Ad {
 public:
  ReplayedAd(std::shared_ptr<ReplayAdClient::Slot> slot, std::shared_ptr<ReplayAdClient::Answers> answers)
      : slot_(std::move(slot)), answers_(std::move(answers)) {
    attach(this);
  }
  ~ReplayedAd() override { attach(nullptr); }
  ReplayedAd(const ReplayedAd&) = delete;
  ReplayedAd& operator=(const ReplayedAd&) = delete;

  void load(const AdRequest&) override { slot_->loaded = false; }
  bool isLoaded() const override { return answers_->answer(slot_->loaded); }
  void show() override {}

 private:
  void attach(ReplayedAd* ad) { slot_->ad.attach(static_cast<Ad*>(ad)); }
  std::shared_ptr<ReplayAdClient::Slot> slot_;
  std::shared_ptr<ReplayAdClient::Answers> answers_;
};

}  // namespace

ReplayAdClient::ReplayAdClient(std::vector<bool> loadedAnswers) : answers_(std::make_shared<Answers>()) {
  answers_->recorded = std::move(loadedAnswers);
}

ReplayAdClient::~ReplayAdClient() = default;

std::unique_ptr<RewardedAd> ReplayAdClient::createRewarded(const std::string&, BehaviourId owner) {
  slots_.push_back(std::make_shared<Slot>(Slot{owner, {}, false}));
  return std::make_unique<ReplayedAd<RewardedAd>>(slots_.back(), answers_);
}

std::unique_ptr<InterstitialAd> ReplayAdClient::createInterstitial(const std::string&, BehaviourId owner) {
  slots_.push_back(std::make_shared<Slot>(Slot{owner, {}, false}));
  return std::make_unique<ReplayedAd<InterstitialAd>>(slots_.back(), answers_);
}

void ReplayAdClient::post(const ReplayNote& note, NotificationQueue& queue) {
  if (note.index >= slots_.size()) return;
  std::shared_ptr<Slot> slot = slots_[note.index];
  queue.post(slot->owner, [slot, note] { slot->raise(note); });
}

void ReplayServices::post(const ReplayNote& note, NotificationQueue& queue) {
  if (note.index >= calls_.size() || !calls_[note.index].done) return;
  Call& call = calls_[note.index];
  queue.post(call.owner, std::exchange(call.done, nullptr), note.notice.kind == AdNotice::kLoaded);
}

}  // namespace ll
