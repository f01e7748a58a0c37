// EngineAssembly — what every front end runs the engine with: the preference store, the stand-in ad
// client, the services client (the stand-in, or a server's when one is chosen), the recorder of every
// game with the clients as it sees them, and the engine, wired together in one order and taken down in
// the reverse one.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/replay/Replay.h"
#include "platform/standin/StandInAdNetwork.h"

namespace ll {

class AudioSink;
class Engine;
class GameServices;
class PrefStore;
class RecordingAdClient;
class RecordingServices;
class ReplayRecorder;
class ReplayShelf;
class ServerGameServices;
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
  // Set: the game-services client of the server at this address, reached through the build's
  // `ServicesNetwork` ("" names the origin the page came from), instead of the stand-in. Its account and
  // the reports it has not sent yet live in a file of its own beside the save (`serverPath`).
  std::optional<std::string> server;
  double serverFirstRetry = 1;  // seconds before a report that got no answer is tried again (doubling)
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
  // The stand-in client: only when no server was chosen (`standIn()` is null then).
  StandInGameServices& services() { return *standIn_; }
  StandInGameServices* standIn() { return standIn_.get(); }
  ServerGameServices* server() { return server_.get(); }  // null without a server
  // What the services' screens show: the boards, the name, pending scores, unlocks.
  ServicesDisplay& servicesDisplay() { return *display_; }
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
  // The server's client keeps one for each server: an account belongs to the server that made it.
  static std::string serverPath(const std::string& prefsPath, const std::string& server);

 private:
  bool chosenPath_ = false;  // the description named the save
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<StandInAdNetwork> ads_;
  std::unique_ptr<StandInGameServices> standIn_;  // one of these two
  std::unique_ptr<ServerGameServices> server_;
  GameServices* services_ = nullptr;  // the one of them in use
  ServicesDisplay* display_ = nullptr;
  std::unique_ptr<ReplayShelf> shelf_;
  std::unique_ptr<ReplayRecorder> recorder_;
  std::unique_ptr<RecordingAdClient> recordedAds_;
  std::unique_ptr<RecordingServices> recordedServices_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace ll
