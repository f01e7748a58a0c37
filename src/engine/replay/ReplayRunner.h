// ReplayRunner — plays a recorded game again on a fresh engine, headless and as fast as it goes, and
// says whether it came to the result it recorded. It plays on a store in memory and on clients that
// answer from the recording, so it changes no stored value, pays no coins and reports nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/replay/Replay.h"
#include "engine/replay/ReplayPlayback.h"

namespace ll {

class Engine;

struct ReplayRunDesc {
  std::string scenePath;  // the scene it was recorded on; its files must be the ones recorded
  // Optional: called once the engine is ready and after each frame, e.g. to draw it; false stops.
  std::function<bool(Engine& engine)> watch;
  std::function<void(const std::string&)> log;  // optional: the game's log lines
};

ReplayOutcome runReplay(const Replay& replay, const ReplayRunDesc& desc);

}  // namespace ll
