// ReplayRunner — plays a recorded game again on a fresh engine, headless and as fast as it goes, and
// says whether it came to the result it recorded. It plays on a store in memory and on clients that
// answer from the recording, so it changes no stored value, pays no coins and reports nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/replay/Replay.h"

namespace ll {

struct ReplayOutcome {
  enum Status { kMatches, kDiffers, kRefused } status = kRefused;
  std::string error;    // kRefused: why it could not be played, in one sentence
  ReplayResult result;  // what the replay came to
};

struct ReplayRunDesc {
  std::string scenePath;  // the scene it was recorded on; its files must be the ones recorded
  // Optional, in place of the path: that scene built once (Engine::builtScene), copied with no file read,
  // so that many replays, at once on several threads, share one build.
  std::shared_ptr<const Engine::BuiltScene> scene;
  // Optional: called once the engine is ready and after each frame, e.g. to draw it; false stops.
  std::function<bool(Engine& engine)> watch;
  std::function<void(const std::string&)> log;  // optional: the game's log lines
};

ReplayOutcome runReplay(const Replay& replay, const ReplayRunDesc& desc);

// A scene read and built once for many replays to share (ReplayRunDesc::scene); null, and `error` in one
// sentence, when it does not load.
std::shared_ptr<const Engine::BuiltScene> buildReplayScene(const std::string& path, std::string& error);

}  // namespace ll
