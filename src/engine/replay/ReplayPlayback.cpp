// ReplayPlayback — a recorded game played again one frame at a time on a fresh engine of its own.
#include "engine/replay/ReplayPlayback.h"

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

struct ReplayPlayback::State {
  State(Replay recorded, ReplayPlaybackDesc d)
      : replay(std::move(recorded)),
        desc(std::move(d)),
        prefs(replay.start.storedValues),
        ads(replay.loadedAnswers),
        recorder(recording()),
        recordedAds(ads, recorder),
        recordedServices(services, recorder) {}

  ReplayRecorderDesc recording() {
    ReplayRecorderDesc r;
    r.prefs = &prefs;
    r.storedValues = [this] { return prefs.values(); };
    r.finished = [this](Replay& game) {
      if (!again) again = std::move(game);
    };
    r.ending = [this] {
      if (feed && !again) feed->ending();
    };
    return r;
  }
  void finish() {
    if (ended) return;
    if (!again && engine) {
      feed->before(frame);  // a press after the last frame, just before the session ended, still counts
      engine->finishRecording();
    }
    ended = true;
    if (outcome.status == ReplayOutcome::kRefused && !outcome.error.empty()) return;
    outcome.result = again ? again->result : ReplayResult{};
    outcome.status = outcome.result == replay.result ? ReplayOutcome::kMatches : ReplayOutcome::kDiffers;
  }

  Replay replay;
  ReplayPlaybackDesc desc;
  MemoryPrefs prefs;
  ReplayAdClient ads;
  ReplayServices services;
  std::optional<Replay> again;  // the replay as it records itself: the first game it finishes
  ReplayRecorder recorder;
  RecordingAdClient recordedAds;
  RecordingServices recordedServices;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Feed> feed;  // once the scene is there
  size_t run = 0;              // the step run of the next frame, and how far into it
  uint32_t inRun = 0, frame = 0;
  bool ended = false;
  ReplayOutcome outcome;
};

ReplayPlayback::ReplayPlayback(Replay replay, ReplayPlaybackDesc desc)
    : s_(std::make_unique<State>(std::move(replay), std::move(desc))) {}

// The engine goes before the store and the clients its scene still holds as it goes.
ReplayPlayback::~ReplayPlayback() {
  s_->feed.reset();
  s_->engine.reset();
}

std::string ReplayPlayback::open(const std::string& scenePath,
                                 std::shared_ptr<const Engine::BuiltScene> built) {
  State& s = *s_;
  EngineDesc engineDesc;
  engineDesc.prefs = &s.prefs;
  engineDesc.ads = &s.recordedAds;
  engineDesc.services = &s.recordedServices;
  engineDesc.audio = s.desc.audio;
  engineDesc.log = s.desc.log;
  s.engine = std::make_unique<Engine>(engineDesc);
  s.engine->setRecorder(&s.recorder);
  s.engine->startFrom(s.replay.start);
  auto refuse = [&s](std::string why) {
    s.outcome.error = std::move(why);
    s.ended = true;
    return s.outcome.error;
  };
  SceneLoadResult loaded = built ? s.engine->loadBuilt(built) : s.engine->loadFile(scenePath);
  if (!loaded.ok)
    return refuse("the scene " + (built ? built->path : scenePath) +
                  " could not be loaded: " + loaded.message());
  if (s.engine->sceneFingerprint() != s.replay.sceneFingerprint ||
      s.engine->sceneName() != s.replay.sceneName)
    return refuse("it was recorded on another scene, or on other files of the scene \"" + s.replay.sceneName +
                  "\"");
  s.feed = std::make_unique<Feed>(s.replay, *s.engine, s.ads, s.services);
  return "";
}

bool ReplayPlayback::step() {
  State& s = *s_;
  if (s.ended) return false;
  const std::vector<ReplayStepRun>& steps = s.replay.steps;
  while (s.run < steps.size() && s.inRun >= steps[s.run].frames) {
    ++s.run;
    s.inRun = 0;
  }
  if (s.again || s.run == steps.size()) {
    s.finish();
    return false;
  }
  s.feed->before(s.frame);
  s.engine->frame(steps[s.run].step);
  ++s.frame;
  ++s.inRun;
  if (s.again || (s.run + 1 == steps.size() && s.inRun == steps[s.run].frames)) s.finish();
  return true;
}

void ReplayPlayback::stop() {
  s_->finish();
}

bool ReplayPlayback::ended() const {
  return s_->ended;
}

double ReplayPlayback::nextStep() const {
  const State& s = *s_;
  if (s.ended) return 0;
  for (size_t run = s.run; run < s.replay.steps.size(); ++run)
    if (run > s.run || s.inRun < s.replay.steps[run].frames) return s.replay.steps[run].step;
  return 0;
}

uint32_t ReplayPlayback::frame() const {
  return s_->frame;
}

const Replay& ReplayPlayback::replay() const {
  return s_->replay;
}

Engine& ReplayPlayback::engine() {
  return *s_->engine;
}

const ReplayOutcome& ReplayPlayback::outcome() const {
  return s_->outcome;
}

}  // namespace ll
