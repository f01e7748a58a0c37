// ReplayPlayback — a recorded game played again one frame at a time on a fresh engine of its own: a store
// in memory with the recorded values, clients that answer from the recording, the values that outlive a
// scene as they were. Headless it runs straight through (runReplay); a window or a page steps it by its
// display.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/replay/Replay.h"

namespace ll {

class AudioSink;

struct ReplayOutcome {
  enum Status { kMatches, kDiffers, kRefused } status = kRefused;
  std::string error;    // kRefused: why it could not be played, in one sentence
  ReplayResult result;  // what the replay came to
};

struct ReplayPlaybackDesc {
  std::function<void(const std::string&)> log;  // optional: the game's log lines
  AudioSink* audio = nullptr;                   // optional: what the replayed game plays
};

class ReplayPlayback {
 public:
  explicit ReplayPlayback(Replay replay, ReplayPlaybackDesc desc = {});
  ~ReplayPlayback();  // the process values go back to what they were before
  ReplayPlayback(const ReplayPlayback&) = delete;
  ReplayPlayback& operator=(const ReplayPlayback&) = delete;

  // Loads the scene it was recorded on, from its files or as a copy of `built` (buildReplayScene): "" when
  // it can be played, else why not (the outcome says it too).
  std::string open(const std::string& scenePath, std::shared_ptr<const Engine::BuiltScene> built = nullptr);
  // Plays the next recorded frame; false when there was none left. After the last one the replay has
  // ended and the outcome is final.
  bool step();
  // Ends it here, as if the recording had: a replay stopped early does not come to its result.
  void stop();
  bool ended() const;
  // The real time step of the next frame, in seconds (0 once ended).
  double nextStep() const;
  uint32_t frame() const;  // frames played so far
  const Replay& replay() const;
  Engine& engine();  // after a successful open()
  const ReplayOutcome& outcome() const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace ll
