// ReplayRunner — plays a recorded game again on a fresh engine and compares its result.
#include "engine/replay/ReplayRunner.h"

#include <optional>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/replay/MemoryPrefs.h"
#include "engine/replay/RecordingClients.h"
#include "engine/replay/ReplayClients.h"
#include "engine/replay/ReplayRecorder.h"

namespace ll {

namespace {

// Walks the inputs and notifications of one frame after another.
class Feed {
 public:
  Feed(const Replay& replay, Engine& engine, ReplayAdClient& ads, ReplayServices& services)
      : replay_(replay), engine_(engine), ads_(ads), services_(services) {}

  // What came before the frame began: presses and taps between frames, the notifications it delivers,
  // and what its input phase applies.
  void before(uint32_t frame) {
    const std::vector<ReplayInput>& inputs = replay_.inputs;
    for (; input_ < inputs.size() && inputs[input_].frame == frame; ++input_) {
      const ReplayInput input = inputs[input_];
      if (input.inFrame)
        engine_.queueInput([this, input] { apply(input); });
      else
        apply(input);
    }
    if (frame < replay_.result.frames) post(frame);
  }
  // What came as the game ended, before its scene went.
  void ending() { post(replay_.result.frames); }

 private:
  void post(uint32_t frame) {
    const std::vector<ReplayNote>& notes = replay_.notes;
    for (; note_ < notes.size() && notes[note_].frame == frame; ++note_) {
      if (notes[note_].client == ReplayNote::kAd)
        ads_.post(notes[note_], engine_.notifications());
      else
        services_.post(notes[note_], engine_.notifications());
    }
  }
  void apply(const ReplayInput& input) {
    if (input.kind == ReplayInput::kPress)
      engine_.press(input.target);
    else
      engine_.tap(input.target);
  }
  const Replay& replay_;
  Engine& engine_;
  ReplayAdClient& ads_;
  ReplayServices& services_;
  size_t input_ = 0, note_ = 0;
};

}  // namespace

ReplayOutcome runReplay(const Replay& replay, const ReplayRunDesc& desc) {
  ReplayOutcome outcome;
  MemoryPrefs prefs(replay.start.storedValues);
  ReplayAdClient ads(replay.loadedAnswers);
  ReplayServices services;
  std::optional<Replay> again;  // the replay as it records itself: the first game it finishes
  Feed* feed = nullptr;         // set once the engine is there
  ReplayRecorderDesc recording;
  recording.prefs = &prefs;
  recording.storedValues = [&prefs] { return prefs.values(); };
  recording.finished = [&again](Replay& game) {
    if (!again) again = std::move(game);
  };
  recording.ending = [&feed, &again] {
    if (feed && !again) feed->ending();
  };
  ReplayRecorder recorder(std::move(recording));
  RecordingAdClient recordedAds(ads, recorder);
  RecordingServices recordedServices(services, recorder);

  EngineDesc engineDesc;
  engineDesc.prefs = &prefs;
  engineDesc.ads = &recordedAds;
  engineDesc.services = &recordedServices;
  engineDesc.log = desc.log;
  Engine engine(engineDesc);
  engine.setRecorder(&recorder);
  engine.startFrom(replay.start);
  SceneLoadResult loaded = desc.scene ? engine.loadBuilt(desc.scene) : engine.loadFile(desc.scenePath);
  if (!loaded.ok) {
    const std::string& path = desc.scene ? desc.scene->path : desc.scenePath;
    outcome.error = "the scene " + path + " could not be loaded: " + loaded.message();
    return outcome;
  }
  if (engine.sceneFingerprint() != replay.sceneFingerprint || engine.sceneName() != replay.sceneName) {
    outcome.error =
        "it was recorded on another scene, or on other files of the scene \"" + replay.sceneName + "\"";
    return outcome;
  }
  Feed feeding(replay, engine, ads, services);
  feed = &feeding;
  bool watching = !desc.watch || desc.watch(engine);
  uint32_t frame = 0;
  for (const ReplayStepRun& run : replay.steps)
    for (uint32_t i = 0; i < run.frames && watching && !again; ++i, ++frame) {
      feeding.before(frame);
      engine.frame(run.step);
      watching = !desc.watch || desc.watch(engine);
    }
  if (!again) {
    feeding.before(frame);  // a press after the last frame, just before the session ended, still counts
    engine.finishRecording();
  }
  outcome.result = again ? again->result : ReplayResult{};
  outcome.status = outcome.result == replay.result ? ReplayOutcome::kMatches : ReplayOutcome::kDiffers;
  return outcome;
}

std::shared_ptr<const Engine::BuiltScene> buildReplayScene(const std::string& path, std::string& error) {
  MemoryPrefs prefs;
  ReplayAdClient ads({});
  ReplayServices services;
  EngineDesc desc;
  desc.prefs = &prefs;
  desc.ads = &ads;
  desc.services = &services;
  Engine engine(desc);
  const SceneLoadResult loaded = engine.loadFile(path);
  if (!loaded.ok) {
    error = "the scene " + path + " could not be loaded: " + loaded.message();
    return nullptr;
  }
  return engine.builtScene();
}

}  // namespace ll
