// StandInAdNetwork — the stand-in ad network: ad objects whose loads and shows a script, a timer or a
// worker thread decides, with every request recorded.
#include "platform/standin/StandInAdNetwork.h"

#include <initializer_list>
#include <utility>

#include "engine/AdNotice.h"
#include "engine/Random.h"
#include "platform/standin/TimedWorker.h"

namespace ll {

// What the network knows of one ad. Queued notifications share it with the ad object, so either can
// go first: the object only unhooks itself, and a notification finding no object does nothing.
struct StandInAdNetwork::Slot {
  int id = 0;
  std::string kind, placement;
  BehaviourId owner;
  std::string state;
  bool childDirected = false, childDirectedSet = false;
  uint64_t loads = 0;       // outcomes of earlier loads are ignored
  bool outcomeDue = false;  // the current load's outcome is decided and on its way
  AdTarget ad;              // the live ad object, game thread only
  // Applies a load's outcome; false when a later load has made it stale.
  bool settle(uint64_t load, bool ok) {
    if (load != loads || state != "loading") return false;
    state = ok ? "loaded" : "failed";
    outcomeDue = false;
    return true;
  }
};

struct StandInAdNetwork::Core {
  explicit Core(Options o) : options(std::move(o)), random(options.seed), autoFill(options.autoFill) {}

  Options options;
  Random random;
  bool autoFill;
  NotificationQueue* queue = nullptr;
  std::unique_ptr<TimedWorker> worker;  // threaded only
  std::vector<std::shared_ptr<Slot>> slots;
  size_t firstOfProcess = 0;  // slots before it belong to processes that have ended
  std::vector<Request> requests;
  std::optional<int> showingId;
  std::optional<std::string> showFailure;

  std::shared_ptr<Slot> find(int id) const {
    if (id < 1 || static_cast<size_t>(id) <= firstOfProcess || static_cast<size_t>(id) > slots.size())
      return nullptr;
    return slots[static_cast<size_t>(id) - 1];
  }

  std::shared_ptr<Slot> add(const char* kind, const std::string& placement, BehaviourId owner) {
    auto slot = std::make_shared<Slot>();
    slot->id = static_cast<int>(slots.size()) + 1;
    slot->kind = kind;
    slot->placement = placement;
    slot->owner = owner;
    slots.push_back(slot);
    return slot;
  }

  void post(const std::shared_ptr<Slot>& slot, AdNotice note) {
    if (queue) queue->post(slot->owner, [slot, note = std::move(note)] { slot->ad.deliver(note); });
  }

  std::function<void()> outcome(const std::shared_ptr<Slot>& slot, bool ok, std::string message) {
    AdNotice note{ok ? AdNotice::kLoaded : AdNotice::kFailedToLoad, std::move(message)};
    return [slot, load = slot->loads, ok, note = std::move(note)] {
      if (slot->settle(load, ok)) slot->ad.deliver(note);
    };
  }

  bool fills() {
    // 53 random bits as a fraction in [0, 1): a fill rate of 1 always fills, 0 never does.
    return static_cast<double>(random.next() >> 11) * 0x1.0p-53 < options.fillRate;
  }

  // The outcome is drawn here, on the game thread, so a seed replays the same fills.
  void decide(const std::shared_ptr<Slot>& slot) {
    if (!queue) return;
    slot->outcomeDue = true;
    const bool ok = fills();
    std::function<void()> note = outcome(slot, ok, ok ? "" : options.failMessage);
    if (!options.threaded) {
      queue->post(slot->owner, std::move(note));
      return;
    }
    if (!worker) worker = std::make_unique<TimedWorker>(options.timer);
    worker->schedule(options.latency,
                     [target = queue, owner = slot->owner, note = std::move(note)]() mutable {
                       target->post(owner, std::move(note));
                     });
  }

  void load(const std::shared_ptr<Slot>& slot, const AdRequest& request) {
    ++slot->loads;
    slot->state = "loading";
    slot->outcomeDue = false;
    slot->childDirectedSet = request.childDirectedSet;
    slot->childDirected = request.childDirectedSet && request.childDirected;
    requests.push_back({slot->id, slot->placement, slot->childDirectedSet, slot->childDirected});
    if (options.threaded || autoFill) decide(slot);
  }

  void show(const std::shared_ptr<Slot>& slot) {
    std::string refusal;
    if (slot->state != "loaded")
      refusal = "The ad is not ready to show";
    else if (showingId)
      refusal = "Another ad is already showing";
    else if (showFailure)
      refusal = *showFailure;
    if (!refusal.empty()) return post(slot, {AdNotice::kFailedToShow, refusal});
    slot->state = "showing";
    showingId = slot->id;
    post(slot, {AdNotice::kOpening});
  }

  // Ends the showing ad with the given notifications, then closed.
  std::string finish(std::initializer_list<AdNotice> before) {
    if (!showingId) return "no ad is showing";
    std::shared_ptr<Slot> slot = find(*showingId);
    showingId.reset();
    slot->state = "closed";
    for (const AdNotice& note : before) post(slot, note);
    post(slot, {AdNotice::kClosed});
    return "";
  }
};

template <class Ad>
class StandInAdNetwork::Object final : public Ad {
 public:
  Object(std::weak_ptr<Core> core, std::shared_ptr<Slot> slot)
      : core_(std::move(core)), slot_(std::move(slot)) {
    slot_->ad.attach(this);
  }
  ~Object() override { slot_->ad.attach(static_cast<Ad*>(nullptr)); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Once the network is gone the ad can do nothing more, but stays safe to hold and destroy.
  void load(const AdRequest& request) override {
    if (auto core = core_.lock()) core->load(slot_, request);
  }
  bool isLoaded() const override { return slot_->state == "loaded"; }
  void show() override {
    if (auto core = core_.lock()) core->show(slot_);
  }

 private:
  std::weak_ptr<Core> core_;
  std::shared_ptr<Slot> slot_;
};

StandInAdNetwork::StandInAdNetwork(Options options) : core_(std::make_shared<Core>(std::move(options))) {}

StandInAdNetwork::~StandInAdNetwork() {
  disconnect();
}

void StandInAdNetwork::connect(NotificationQueue& queue) {
  core_->queue = &queue;
}

void StandInAdNetwork::disconnect() {
  if (core_->worker) core_->worker->stop();
  core_->queue = nullptr;
}

std::unique_ptr<RewardedAd> StandInAdNetwork::createRewarded(const std::string& placement,
                                                             BehaviourId owner) {
  return std::make_unique<Object<RewardedAd>>(core_, core_->add("rewarded", placement, owner));
}

std::unique_ptr<InterstitialAd> StandInAdNetwork::createInterstitial(const std::string& placement,
                                                                     BehaviourId owner) {
  return std::make_unique<Object<InterstitialAd>>(core_, core_->add("interstitial", placement, owner));
}

std::vector<StandInAdInfo> StandInAdNetwork::ads() const {
  std::vector<StandInAdInfo> list;
  for (const auto& slot : thisProcess())
    list.push_back({slot->id, slot->kind, slot->placement, slot->state, slot->childDirected,
                    slot->childDirectedSet, slot->ad.exists()});
  return list;
}

void StandInAdNetwork::setAuto(bool on) {
  core_->autoFill = on;
  if (!on || core_->options.threaded) return;
  for (const auto& slot : thisProcess())
    if (slot->state == "loading" && !slot->outcomeDue) core_->decide(slot);
}

void StandInAdNetwork::newProcess() {
  core_->firstOfProcess = core_->slots.size();
  core_->showingId.reset();
}

std::span<const std::shared_ptr<StandInAdNetwork::Slot>> StandInAdNetwork::thisProcess() const {
  return std::span(core_->slots).subspan(core_->firstOfProcess);
}

std::string StandInAdNetwork::resolveLoad(int id, bool ok, const std::string& message) {
  std::shared_ptr<Slot> slot = core_->find(id);
  const std::string name = "ad " + std::to_string(id);
  if (!slot) return "there is no " + name;
  if (slot->state != "loading") return name + " is not loading";
  if (slot->outcomeDue) return name + " has its outcome on the way already";
  if (!core_->queue) return "the ad network is not connected";
  slot->outcomeDue = true;
  core_->queue->post(slot->owner, core_->outcome(slot, ok, ok ? "" : message));
  return "";
}

std::string StandInAdNetwork::watch() {
  const Reward& reward = core_->options.reward;
  return core_->finish({{AdNotice::kEarnedReward, reward.type, reward.amount}});
}

std::string StandInAdNetwork::close() {
  return core_->finish({});
}

std::string StandInAdNetwork::leave() {
  return core_->finish({{AdNotice::kLeavingApplication}});
}

void StandInAdNetwork::setShowFailure(std::optional<std::string> message) {
  core_->showFailure = std::move(message);
}

std::optional<int> StandInAdNetwork::showing() const {
  return core_->showingId;
}

std::vector<StandInAdNetwork::Request> StandInAdNetwork::requests() const {
  return core_->requests;
}

}  // namespace ll
