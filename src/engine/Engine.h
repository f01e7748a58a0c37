// Engine — the runtime behind the host API: lifecycle, the frame loop, scheduling, spawning, removal.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Animation.h"
#include "engine/AudioSink.h"
#include "engine/NotificationQueue.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"
#include "engine/World.h"
#include "engine/replay/Replay.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/SceneLoader.h"
#include "host/AdClient.h"
#include "host/GameServices.h"
#include "host/Prefs.h"
#include "host/Registry.h"
#include "host/Runtime.h"

namespace ll {

class ReplayRecorder;

struct EngineDesc {
  Prefs* prefs = nullptr;                       // required; outlives scenes
  AdClient* ads = nullptr;                      // required
  GameServices* services = nullptr;             // required
  AudioSink* audio = nullptr;                   // optional: silent when null
  std::function<void(const std::string&)> log;  // optional: each log line
  // A fixed default, so a host that sets nothing passes the same seed on every run.
  uint64_t seed = 1;

  // The required pointers left null, as "prefs, ads"; empty when the engine can be made.
  std::string missing() const;
};

class Engine final : public Runtime {
 public:
  // 50 steps make one second. A default frame of 1/60 s (about 0.0167) is shorter than a step, so
  // frames and steps cannot pair one to one: 60 such frames span 50 steps.
  static constexpr double kStep = 0.02;

  // A scene as built from its files and never run. It holds nothing of the engine that built it, so
  // engines on any number of threads may load copies of one at once.
  struct BuiltScene {
    std::string path, sceneName;
    uint64_t fingerprint = 0;  // of its files, as read
    World world;
    SceneAssets assets;
  };

  explicit Engine(const EngineDesc& desc);
  ~Engine() override;

  // Loads a scene file, replacing the current scene. On failure the old scene is kept.
  SceneLoadResult loadFile(const std::string& path);
  // The scene loaded last, as built (null before the first load), for other engines to `loadBuilt`.
  std::shared_ptr<const BuiltScene> builtScene() const { return built_; }
  // Loads a copy of a scene another engine built, reading no file: its files are taken to be the ones
  // it was built from. Loading its path again (the game's reload) copies it again.
  SceneLoadResult loadBuilt(std::shared_ptr<const BuiltScene> scene);
  // Reads and expands a scene's files into the scene cache, so that loading it next only builds the
  // world. It touches nothing else of the engine, so a window may run it on a thread of its own while it
  // opens, as long as it is done before the next load.
  void prepareScene(const std::string& path);
  // One frame of `realDt` seconds of real time.
  void frame(double realDt = 1.0 / 60.0);

  // Input. Presses run the button's bound operations at once (between frames); desktop input is
  // queued and applied in the frame's input phase.
  void press(ObjectId button);
  void tap(ObjectId object);
  void queueInput(std::function<void()> input);

  // ---- recording and replaying games
  // The recorder hears of every scene load, frame step, press and tap; null stops it.
  void setRecorder(ReplayRecorder* recorder) { recorder_ = recorder; }
  // The session ends: the game under way ends its recording here.
  void finishRecording();
  // What of the engine a recorded game started from (random numbers, ids, clocks), and starting a
  // fresh engine there, before it loads the game's scene.
  ReplayStart replayStart() const;
  void startFrom(const ReplayStart& start);
  // A new process on the same engine: the values that outlive scenes start again from 0.
  void resetProcessValues() { processValues_.clear(); }
  // Of the files of the scene loaded last, as read: the same on every machine and build.
  uint64_t sceneFingerprint() const { return sceneFingerprint_; }

  // ---- what tools and backends read
  World& world() { return world_; }
  const World& world() const { return world_; }
  const SceneAssets& assets() const { return assets_; }
  NotificationQueue& notifications() { return notifications_; }
  Physics& physics() { return physics_; }
  uint64_t frameCount() const { return frame_; }
  int loads() const { return loads_; }
  const std::string& sceneName() const { return sceneName_; }
  const std::string& scenePath() const { return scenePath_; }
  const Registry& registry() const { return *registry_; }
  // Calls through a handle whose object or behaviour no longer exists (or was never found) answer a
  // default and change nothing; they are counted by the call's name, and the first of each is logged.
  uint64_t staleCalls(std::string_view call) const;
  uint64_t staleCalls() const;
  // Calls an operation by name on a behaviour of an object; false when there is none.
  bool callOperation(ObjectId object, const BehaviourKind* kind, const std::string& op);
  void callBinding(const OpBinding& binding, ObjectId self = {});

  // ---- Runtime
  bool alive(ObjectId id) const override;
  const std::string& name(ObjectId id) const override;
  const std::string& tag(ObjectId id) const override;
  bool activeSelf(ObjectId id) const override;
  bool activeInHierarchy(ObjectId id) const override;
  void setActive(ObjectId id, bool on) override;
  Vec3 position(ObjectId id) const override;
  void setPosition(ObjectId id, Vec3 world) override;
  Vec3 localPosition(ObjectId id) const override;
  void setLocalPosition(ObjectId id, Vec3 local) override;
  Vec3 eulerAngles(ObjectId id) const override;
  void setEulerAngles(ObjectId id, Vec3 degrees) override;
  void translate(ObjectId id, Vec3 worldDelta) override;
  void translateSelf(ObjectId id, Vec3 localDelta) override;
  void rotateSelf(ObjectId id, Vec3 degrees) override;
  ObjectId parent(ObjectId id) const override;
  std::vector<ObjectId> children(ObjectId id) const override;
  Behaviour* behaviour(ObjectId id, const BehaviourKind* kind) const override;
  bool hasComponent(ObjectId id, ComponentKind kind) const override;
  void setText(ObjectId id, const std::string& text) override;
  std::string text(ObjectId id) const override;
  void playAudio(ObjectId id) override;
  void stopAudio(ObjectId id) override;
  bool audioPlaying(ObjectId id) const override;
  void setTrigger(ObjectId id, const std::string& name) override;
  void setBool(ObjectId id, const std::string& name, bool value) override;
  bool getBool(ObjectId id, const std::string& name) const override;
  void setAnimatorSpeed(ObjectId id, float speed) override;
  float animatorSpeed(ObjectId id) const override;
  void addForce(ObjectId id, Vec3 force) override;
  ObjectId find(const std::string& name) const override;
  ObjectId spawn(ObjectId templ, Vec3 position, Vec3 eulerDegrees) override;
  void remove(ObjectId id) override;
  void loadScene(const std::string& name) override;
  float frameTime() const override { return frameTime_; }
  float stepTime() const override { return timeScale_ == 0 ? 0.0f : static_cast<float>(kStep); }
  float playTime() const override { return static_cast<float>(playTime_); }
  float timeScale() const override { return timeScale_; }
  void setTimeScale(float scale) override;
  void invoke(BehaviourId owner, const std::string& operation, float delay) override;
  void startRoutine(BehaviourId owner, RoutineStep step) override;
  int randomInt(int a, int b) override { return random_.intIn(a, b); }
  float randomFloat(float a, float b) override { return random_.floatIn(a, b); }
  int32_t processValue(std::string_view name) const override;
  void setProcessValue(std::string_view name, int32_t value) override;
  Prefs& prefs() override { return *prefs_; }
  void log(const std::string& line) override;
  AdClient& ads() override { return *ads_; }
  GameServices& services() override { return *services_; }

 private:
  void onActivation(ObjectId id, bool active);
  void createBehaviours(ObjectId id);
  void runStarts();
  void runFrameCallbacks();
  template <void (Behaviour::*callback)()>
  void runEach(std::vector<BehaviourId>& list);
  void markRemoving(ObjectId id);
  void removeEmptyGroup(ObjectId group);
  void runStep();
  void dispatch(const ContactEvent& event);
  void advanceAnimators();
  void finishRemovals();
  void unloadScene();
  bool copyBuiltScene(const std::string& path, World& into, SceneAssets& assets, SceneLoadResult& result);
  void keepBuiltScene(const std::string& path, const std::string& sceneName, const World& world,
                      const SceneAssets& assets);
  void copyBehaviours(const World& from, World& into, uint32_t shift);
  void deliverNotifications();
  bool canRun(BehaviourId id) const;
  ObjectId cloneTree(ObjectId source, ObjectId parent, std::vector<std::pair<ObjectId, ObjectId>>& map);
  void remapReferences(ObjectId root, const std::vector<std::pair<ObjectId, ObjectId>>& map);
  void warnOnce(const std::string& line);
  uint64_t fingerprintOf(const std::string& path) const;
  void say(const std::string& line) const {
    if (logSink_) logSink_(line);
  }
  // Whether a call through a handle finds its object; a stale handle's call is counted.
  bool live(ObjectId id, const char* call) const {
    if (world_.alive(id)) [[likely]]
      return true;
    countStale(call, id);
    return false;
  }
  bool has(ObjectId id, ComponentKind kind, const char* call) const {
    return live(id, call) && hasComponent(id, kind);
  }
  void countStale(const char* call, ObjectId id) const;
  void countStale(const char* call, BehaviourId id) const;
  bool firstStale(const char* call) const;
  Behaviour* findBehaviour(ObjectId id, const BehaviourKind* kind) const;

  const Registry* registry_;
  Prefs* prefs_;
  AdClient* ads_;
  GameServices* services_;
  AudioSink* audio_;
  std::function<void(const std::string&)> logSink_;
  Random random_;

  SceneCache scenes_;  // a new game loads the same scene again: its files are parsed once
  // The last scene built from its files: a new game copies it rather than building it again, while the
  // cache says its files are unchanged, or always when another engine built it (`loadBuilt`).
  std::shared_ptr<const BuiltScene> built_;
  bool builtElsewhere_ = false;
  World world_;
  SceneAssets assets_;
  // Caches ids, boxes and pairs taken from world_, so it must be cleared whenever the world is
  // replaced.
  Physics physics_;
  Animation animation_;
  Scheduler scheduler_;
  NotificationQueue notifications_;

  std::vector<BehaviourId> pendingStarts_;
  std::vector<BehaviourId> frameList_, stepList_;
  std::vector<ObjectId> removals_;
  std::vector<std::function<void()>> input_;
  std::vector<std::function<void()>> applying_;  // the input being applied this frame
  std::vector<OpBinding> pressing_;              // a press's bindings, copied (see walkCopy)
  std::vector<BehaviourId> tapping_;             // a tap's behaviours, copied
  std::vector<ContactEvent> events_;
  std::vector<AnimationEvent> animEvents_;
  std::vector<std::string> warned_;
  struct StaleCount {
    const char* call;
    uint64_t count;
  };
  // Counted from const reads too: a read through a stale handle is as much a fault as a write.
  mutable std::vector<StaleCount> stale_;
  std::vector<std::pair<ObjectId, ObjectId>> cloneMap_;  // template object -> its copy, during a spawn
  std::vector<ObjectId> remapping_;                      // the copy's objects still to remap

  // This engine's own values that outlive its scenes, by declared name; a missing one is 0.
  std::vector<std::pair<std::string, int32_t>> processValues_;
  ReplayRecorder* recorder_ = nullptr;
  bool applyingInput_ = false;
  uint64_t sceneFingerprint_ = 0;

  std::string sceneName_, scenePath_, pendingScene_;
  // Kept in double because small frame times added to a large float total would be rounded;
  // playTime() narrows only the result.
  double playTime_ = 0, accumulator_ = 0;
  float frameTime_ = 0, timeScale_ = 1;
  uint64_t frame_ = 0;
  int loads_ = 0;
};

}  // namespace ll
