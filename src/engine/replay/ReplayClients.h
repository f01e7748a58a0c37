// ReplayClients — the ad and services clients of a replay: they answer nothing themselves; the replay
// hands each recorded notification to the game in the frame it came in, and the ads answer whether
// they are loaded as they did when the game was recorded. Nothing reaches a real network or service.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/NotificationQueue.h"
#include "engine/replay/Replay.h"
#include "host/AdClient.h"
#include "host/GameServices.h"

namespace ll {

class ReplayAdClient final : public AdClient {
 public:
  explicit ReplayAdClient(std::vector<bool> loadedAnswers);
  ~ReplayAdClient() override;

  std::unique_ptr<RewardedAd> createRewarded(const std::string& placement, BehaviourId owner) override;
  std::unique_ptr<InterstitialAd> createInterstitial(const std::string& placement,
                                                     BehaviourId owner) override;

  // Queues a recorded notification for its ad's owner; one for an ad the replay never made is dropped.
  void post(const ReplayNote& note, NotificationQueue& queue);

  struct Slot;
  struct Answers;

 private:
  std::shared_ptr<Answers> answers_;
  std::vector<std::shared_ptr<Slot>> slots_;
};

class ReplayServices final : public GameServices {
 public:
  void activate() override {}
  void authenticate(BehaviourId owner, Done done) override { keep(owner, std::move(done)); }
  void reportProgress(BehaviourId owner, const std::string&, double, Done done) override {
    keep(owner, std::move(done));
  }
  void reportScore(BehaviourId owner, int64_t, const std::string&, Done done) override {
    keep(owner, std::move(done));
  }
  void showLeaderboard() override {}

  // Queues the recorded result of a call; one for a call the replay never made is dropped.
  void post(const ReplayNote& note, NotificationQueue& queue);

 private:
  void keep(BehaviourId owner, Done done) { calls_.push_back({owner, std::move(done)}); }
  struct Call {
    BehaviourId owner;
    Done done;
  };
  std::vector<Call> calls_;
};

}  // namespace ll
