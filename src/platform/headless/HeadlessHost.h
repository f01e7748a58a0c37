// HeadlessHost — a complete host with no window: fixed frame time, seeded random numbers, recorded
// audio, captured log, the preference store on disk and the simulated ad and services clients.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/PrefStore.h"
#include "platform/common/HostAssembly.h"

namespace ll {

struct HeadlessDesc {
  std::string scenePath;
  std::string prefsPath;  // empty: the user's data folder
  uint64_t seed = 1;
  bool adsAuto = false;  // every ad load succeeds on the next frame; else scripts resolve each load
  bool echoLog = false;  // also write each log line to standard error
  bool transcript =
      true;  // keep log lines and sounds for takeLog/takeSounds (a bot that reads none does not)
  // Replays of the games beside the save (a front end's), and each one to `onReplay` (see HostDesc).
  bool keepReplays = false;
  std::function<void(const Replay&)> onReplay;
  // Resets the game's process-wide state when a new process is simulated (restart).
  std::function<void()> resetProcessState;
};

class HeadlessHost {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  explicit HeadlessHost(HeadlessDesc desc);
  ~HeadlessHost();

  SceneLoadResult load();  // the scene of the description
  void frames(int count);
  // A new process: the store is flushed and read again, process-wide state reset, the scene reloaded.
  SceneLoadResult restart();

  Engine& engine() { return host_->engine(); }
  PrefStore& prefs() { return host_->prefs(); }
  SimAdNetwork& ads() { return host_->ads(); }
  SimGameServices& services() { return host_->services(); }
  std::string refusal() const { return host_->refusal(); }  // see HostAssembly

  // Log lines and audio plays/stops since the last take.
  std::vector<std::string> takeLog();
  struct Sounds {
    std::vector<std::string> played, stopped;
  };
  Sounds takeSounds();

 private:
  class Recorder;
  void build();

  HeadlessDesc desc_;
  std::unique_ptr<Recorder> recorder_;  // the host's audio: outlives it
  std::unique_ptr<HostAssembly> host_;
};

}  // namespace ll
