// EngineAssembly — what every front end runs the engine with: the preference store, the stand-in ad and
// services clients, the recorder of every game with the clients as it sees them, and the engine, wired
// together in one order and taken down in the reverse one.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/replay/Replay.h"
#include "platform/standin/StandInAdNetwork.h"

namespace ll {

class AudioSink;
class Engine;
class PrefStore;
class RecordingAdClient;
class RecordingServices;
class ReplayRecorder;
class ReplayShelf;
class ServicesDisplay;
class StandInGameServices;

struct AssemblyDesc {
  std::string prefsPath;  // empty: the user's data folder
  uint64_t seed = 1;
  AudioSink* audio = nullptr;  // optional (silent without); must outlive the assembly
  // Each log line. The store may log from its writer, so this must be safe to call from there.
  std::function<void(const std::string&)> log;
  StandInAdNetwork::Options ads;  // `threaded` is set from the field below
  bool threaded = false;          // the clients answer from their own timers rather than in the next frame
  // Where there are no threads: the front end's loop runs the clients' timers (with `threaded`) and the
  // saves of the store and of the services file.
  LoopTimer timer;
  // Every game is recorded. Its replay goes to the shelf beside the save (`replays/`), and to
  // `onReplay` when there is one.
  bool keepReplays = true;
  std::function<void(const Replay&)> onReplay;
};

class EngineAssembly {
 public:
  explicit EngineAssembly(AssemblyDesc desc);
  ~EngineAssembly();
  EngineAssembly(const EngineAssembly&) = delete;
  EngineAssembly& operator=(const EngineAssembly&) = delete;

  Engine& engine() { return *engine_; }
  PrefStore& prefs() { return *prefs_; }
  StandInAdNetwork& ads() { return *ads_; }
  StandInGameServices& services() { return *services_; }
  // What the services' screens show: the boards, the name, pending scores, unlocks.
  ServicesDisplay& servicesDisplay();
  ReplayShelf* shelf() { return shelf_.get(); }  // null when replays are not kept

  // Empty, or in one plain sentence why no game may run here: another process is playing on this save
  // (or may be: its lock cannot be had), and two games on one save would each save over the other's
  // coins and items; or the save named in the description cannot be a save at all.
  std::string refusal() const;

  // Empty, or in plain words for the player what became of the save at the start: it was damaged (and
  // what was loaded instead), or the game cannot save here. The log has the details.
  std::string saveNotice() const;

  // The services client keeps its own small file beside the preference store's.
  static std::string servicesPath(const std::string& prefsPath) { return prefsPath + ".services"; }

 private:
  bool chosenPath_ = false;  // the description named the save
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<StandInAdNetwork> ads_;
  std::unique_ptr<StandInGameServices> services_;
  std::unique_ptr<ReplayShelf> shelf_;
  std::unique_ptr<ReplayRecorder> recorder_;
  std::unique_ptr<RecordingAdClient> recordedAds_;
  std::unique_ptr<RecordingServices> recordedServices_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace ll
