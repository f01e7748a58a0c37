// HeadlessRunner — runs the engine with no window: fixed frame time, seeded random numbers, recorded
// audio, captured log, the preference store on disk and the stand-in ad and services clients.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/save/PrefStore.h"
#include "platform/common/EngineAssembly.h"

namespace ll {

struct HeadlessDesc {
  std::string scenePath;
  std::string prefsPath;  // empty: the user's data folder
  uint64_t seed = 1;
  bool adsAuto = false;  // every ad load succeeds on the next frame; else scripts resolve each load
  bool echoLog = false;  // also write each log line to standard error
  bool transcript =
      true;  // keep log lines and sounds for takeLog/takeSounds (a bot that reads none does not)
  // Replays of the games beside the save (a front end's), and each one to `onReplay` (see AssemblyDesc).
  bool keepReplays = false;
  std::function<void(const Replay&)> onReplay;
  // Set: the services client of this server instead of the stand-in (see AssemblyDesc::server).
  std::optional<std::string> server;
  // Resets the game's process-wide state when a new process is simulated (restart).
  std::function<void()> resetProcessState;
};

class HeadlessRunner {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  explicit HeadlessRunner(HeadlessDesc desc);
  ~HeadlessRunner();

  SceneLoadResult load();  // the scene of the description
  void frames(int count);
  // A new process: the store is flushed and read again, the values that outlive scenes start from 0,
  // the scene is reloaded.
  SceneLoadResult restart();

  Engine& engine() { return assembly_->engine(); }
  PrefStore& prefs() { return assembly_->prefs(); }
  StandInAdNetwork& ads() { return assembly_->ads(); }
  StandInGameServices& services() { return assembly_->services(); }  // without a server only
  StandInGameServices* standIn() { return assembly_->standIn(); }
  ServerGameServices* server() { return assembly_->server(); }
  std::string refusal() const { return assembly_->refusal(); }  // see EngineAssembly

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
  std::unique_ptr<EngineAssembly> assembly_;
};

}  // namespace ll
