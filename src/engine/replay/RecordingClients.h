// RecordingClients — the ad and services clients as the game sees them while it is recorded: each
// forwards to the real client and tells the recorder what it delivered, when, and what the game asked.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/replay/ReplayRecorder.h"
#include "host/AdClient.h"
#include "host/GameServices.h"

namespace ll {

class RecordingAdClient final : public AdClient {
 public:
  RecordingAdClient(AdClient& inner, ReplayRecorder& recorder) : inner_(inner), recorder_(recorder) {}

  std::unique_ptr<RewardedAd> createRewarded(const std::string& placement, BehaviourId owner) override;
  std::unique_ptr<InterstitialAd> createInterstitial(const std::string& placement,
                                                     BehaviourId owner) override;

 private:
  AdClient& inner_;
  ReplayRecorder& recorder_;
};

class RecordingServices final : public GameServices {
 public:
  RecordingServices(GameServices& inner, ReplayRecorder& recorder) : inner_(inner), recorder_(recorder) {}

  void activate() override { inner_.activate(); }
  void authenticate(BehaviourId owner, Done done) override;
  void reportProgress(BehaviourId owner, const std::string& achievement, double percent, Done done) override;
  void reportScore(BehaviourId owner, int64_t score, const std::string& leaderboard, Done done) override;
  void showLeaderboard() override { inner_.showLeaderboard(); }

 private:
  // The game's handler waits here for its result. The real client is handed a small call that names
  // the slot, which fits a std::function without allocating; slots are reused once answered.
  struct Waiting {
    uint32_t call = 0;
    Done done;
  };
  Done wait(Done done);
  void answer(size_t slot, bool ok);

  GameServices& inner_;
  ReplayRecorder& recorder_;
  std::vector<Waiting> waiting_;
  std::vector<size_t> free_;
};

}  // namespace ll
