// FixtureBehaviours — small behaviours that record what the host does to them, for tests.
#include "support/FixtureBehaviours.h"

#include <memory>

#include "host/AdClient.h"
#include "host/Behaviour.h"
#include "host/GameServices.h"
#include "host/Prefs.h"
#include "host/Registry.h"

namespace ll::test {

namespace {

// An ad belongs to the behaviour that asked for it: a copy starts without one.
struct AdSlot {
  std::unique_ptr<RewardedAd> ad;
  AdSlot() = default;
  // Copying leaves the new slot empty. Without this the unique_ptr would make the slot, and Probe
  // with it, impossible to copy.
  AdSlot(const AdSlot&) {}
  // The assigned-to slot keeps the ad it already had and takes nothing from the other.
  AdSlot& operator=(const AdSlot&) { return *this; }
};

class Probe : public Behaviour {
 public:
  bool flag = false;
  int32_t count = 0;
  float speed = 1;
  // Later passes it to invoke, and Load passes it on as the scene.
  std::string note;  // also the placement and the report id
  Object target;
  std::vector<Object> targets;
  Object nothing;
  Animator anim;
  TextLabel label;
  std::vector<float> weights;
  Vec3 offset;
  int32_t hits = 0;  // owned by the code

  void onTap() override { log("Tapped " + object().name()); }

  void Hit() {
    ++hits;
    log("Hit " + object().name());
  }
  void Chime() { target.audio().play(); }
  void Hush() { target.audio().stop(); }
  void Wave() { anim.setTrigger("Wave"); }
  void Raise() { anim.setBool("Raised", true); }
  void Later() { invoke(note, 0.1f); }
  void Load() { rt().loadScene(note); }
  // The stored key is "Hits", with a capital, while bind names the member "hits".
  void Save() { prefs().setInt("Hits", hits); }
  void Pause() { rt().setTimeScale(0); }
  void Spawn() { spawn(target, offset, {}); }
  void Drop() { remove(target); }

  // The handlers are set before load, so an outcome reported during that call already finds them.
  // They capture this, and the ad sits in this behaviour's own slot. Asking again destroys the
  // previous ad, because assigning to the unique_ptr frees what it held.
  void Ask() {
    slot_.ad = rt().ads().createRewarded(note, id());
    RewardedAd& ad = *slot_.ad;
    ad.onLoaded = [this] { log("Ad loaded"); };
    ad.onFailedToLoad = [this](const std::string& message) { log("Ad failed to load: " + message); };
    ad.onOpening = [this] { log("Ad opening"); };
    ad.onFailedToShow = [this](const std::string& message) { log("Ad failed to show: " + message); };
    ad.onUserEarnedReward = [this](const Reward&) { log("Reward"); };
    ad.onClosed = [this] { log("Ad closed"); };
    ad.load(AdRequest().tagForChildDirectedTreatment(flag));
  }
  // Before any Ask, and in a fresh copy, the slot is empty and this does nothing, not even log.
  void Show() {
    if (slot_.ad) slot_.ad->show();
  }
  void SignIn() {
    rt().services().activate();
    rt().services().authenticate(id(), [this](bool ok) { log(ok ? "Signed in" : "Sign-in failed"); });
  }
  void Report() {
    // Both reports share this callback, so its log line does not tell which of the two finished.
    // They also share note as their id: progress is sent as 100, the score as count.
    auto done = [this](bool ok) { log(ok ? "Reported" : "Report failed"); };
    rt().services().reportProgress(id(), note, 100, done);
    rt().services().reportScore(id(), count, note, done);
  }
  void Board() { rt().services().showLeaderboard(); }

  // Binds each data member except slot_, which stays out because an ad belongs to one behaviour.
  // hits goes in through state and the others through field. A new member or operation needs its
  // own line here to be reachable by name.
  static void bind(Binder<Probe>& b) {
    b.field("flag", &Probe::flag);
    b.field("count", &Probe::count);
    b.field("speed", &Probe::speed);
    b.field("note", &Probe::note);
    b.field("target", &Probe::target);
    b.field("targets", &Probe::targets);
    b.field("nothing", &Probe::nothing);
    b.field("anim", &Probe::anim);
    b.field("label", &Probe::label);
    b.field("weights", &Probe::weights);
    b.field("offset", &Probe::offset);
    b.state("hits", &Probe::hits);
    b.op("Hit", &Probe::Hit);
    b.op("Chime", &Probe::Chime);
    b.op("Hush", &Probe::Hush);
    b.op("Wave", &Probe::Wave);
    b.op("Raise", &Probe::Raise);
    b.op("Later", &Probe::Later);
    b.op("Load", &Probe::Load);
    b.op("Save", &Probe::Save);
    b.op("Pause", &Probe::Pause);
    b.op("Spawn", &Probe::Spawn);
    b.op("Drop", &Probe::Drop);
    b.op("Ask", &Probe::Ask);
    b.op("Show", &Probe::Show);
    b.op("SignIn", &Probe::SignIn);
    b.op("Report", &Probe::Report);
    b.op("Board", &Probe::Board);
  }

 private:
  AdSlot slot_;
};

}  // namespace

// Probe is local to this source file, so tests can only reach it through the name given here.
void registerFixtureBehaviours() {
  Registry::global().add<Probe>("Probe");
}

}  // namespace ll::test
