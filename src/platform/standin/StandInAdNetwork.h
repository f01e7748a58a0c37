// StandInAdNetwork — the stand-in ad network: ad objects whose loads and shows a script, a timer or a
// worker thread decides, with every request recorded.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/LoopTimer.h"
#include "engine/NotificationQueue.h"
#include "host/AdClient.h"

namespace ll {

struct StandInAdInfo {
  int id;            // 1, 2, ... in creation order, never reused by this network
  std::string kind;  // "rewarded" | "interstitial"
  std::string placement;
  std::string state;      // "loading" | "loaded" | "failed" | "showing" | "closed" ("" before any load)
  bool childDirected;     // the last request's flag (false when never set)
  bool childDirectedSet;  // the last request set the flag at all
  bool exists;            // the ad object has not been destroyed by its owner
};

// Declared outside the network so that `StandInAdNetwork(Options = {})` can use its defaults.
struct StandInAdNetworkOptions {
  bool threaded = false;  // a window: outcomes come from a worker after `latency`
  LoopTimer timer = {};   // threaded without threads (a browser): the worker runs on the host's timer
  bool autoFill = false;  // headless auto mode: each load succeeds, notification on the next frame
  double latency = 0.5;   // seconds (threaded)
  double fillRate = 1.0;  // threaded / auto: chance a load fills
  std::string failMessage = "No fill";
  uint64_t seed = 1;
  Reward reward = {"coins", 10};  // what a watched rewarded ad pays out
};

class StandInAdNetwork : public AdClient {
 public:
  using Options = StandInAdNetworkOptions;
  explicit StandInAdNetwork(Options options = {});
  ~StandInAdNetwork() override;
  StandInAdNetwork(const StandInAdNetwork&) = delete;
  StandInAdNetwork& operator=(const StandInAdNetwork&) = delete;

  // Every notification goes through the queue with the ad's owner, so the engine drops those whose
  // owner is gone. Without a queue, notifications are lost.
  void connect(NotificationQueue& queue);
  // Stops the worker and forgets the queue: call before the queue is destroyed.
  void disconnect();

  std::unique_ptr<RewardedAd> createRewarded(const std::string& placement, BehaviourId owner) override;
  std::unique_ptr<InterstitialAd> createInterstitial(const std::string& placement,
                                                     BehaviourId owner) override;

  // ---- console and tests (game thread). A load's outcome takes effect when its notification is
  // delivered; a show, watch or close takes the screen at once and notifies on the next delivery.
  std::vector<StandInAdInfo> ads() const;
  void setAuto(bool on);  // on: loads still waiting for a script are decided too
  std::string resolveLoad(int id, bool ok, const std::string& message);  // "" or an error in plain words
  std::string watch();  // the showing ad watched to the end: earned reward, then closed; "" or error
  std::string close();  // the showing ad closed early: closed only
  std::string leave();  // the player follows the showing ad out of the game: leaving, then closed
  void setShowFailure(std::optional<std::string> message);  // next shows fail with it instead of opening
  std::optional<int> showing() const;
  struct Request {
    int id;
    std::string placement;
    bool childDirectedSet, childDirected;
  };
  std::vector<Request> requests() const;  // every load request in order
  // A new process (the console's restart): the ad objects of the one before went with it, so they are
  // neither listed nor decided any more. Ids go on counting.
  void newProcess();

 private:
  struct Slot;
  struct Core;
  template <class Ad>
  class Object;

  std::span<const std::shared_ptr<Slot>> thisProcess() const;

  std::shared_ptr<Core> core_;
};

}  // namespace ll
