// EngineAssembly — what every front end runs the engine with.
#include "platform/common/EngineAssembly.h"

#include <cctype>
#include <utility>

#include "engine/Engine.h"
#include "engine/replay/RecordingClients.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/save/PrefStore.h"
#include "platform/common/ReplayShelf.h"
#include "platform/common/ServicesNetwork.h"
#include "platform/online/ServerGameServices.h"
#include "platform/standin/StandInGameServices.h"

namespace ll {

EngineAssembly::EngineAssembly(AssemblyDesc desc) : chosenPath_(!desc.prefsPath.empty()) {
  const std::string prefsPath = desc.prefsPath.empty() ? PrefStore::defaultPath() : desc.prefsPath;
  // The store comes first: its lock is the whole save's, the services file's included, so the process
  // that will be refused never holds any part of it.
  PrefStoreDesc prefs;
  prefs.path = prefsPath;
  prefs.log = desc.log;
  prefs.timer = desc.timer;
  prefs_ = std::make_unique<PrefStore>(std::move(prefs));
  desc.ads.threaded = desc.threaded;
  desc.ads.timer = desc.timer;
  ads_ = std::make_unique<StandInAdNetwork>(desc.ads);
  const AtomicFile::Lock saveLock =
      prefs_->cannotSave().empty() ? prefs_->lock() : AtomicFile::Lock::kNoPlace;
  if (desc.server && servicesNetwork()) {
    ServerGameServices::Options serverOptions;
    serverOptions.dataPath = serverPath(prefsPath, *desc.server);
    serverOptions.saveLock = saveLock;
    serverOptions.timer = desc.timer;
    serverOptions.log = desc.log;
    serverOptions.firstRetry = desc.serverFirstRetry;
    server_ = std::make_unique<ServerGameServices>(servicesNetwork()(*desc.server), serverOptions);
    services_ = server_.get();
    display_ = server_.get();
  } else {
    if (desc.server && desc.log) desc.log("This build cannot reach a services server; playing without one.");
    StandInGameServices::Options servicesOptions;
    servicesOptions.dataPath = servicesPath(prefsPath);
    servicesOptions.threaded = desc.threaded;
    servicesOptions.log = desc.log;
    servicesOptions.timer = desc.timer;
    servicesOptions.saveLock = saveLock;
    standIn_ = std::make_unique<StandInGameServices>(servicesOptions);
    services_ = standIn_.get();
    display_ = standIn_.get();
  }

  if (desc.keepReplays) shelf_ = std::make_unique<ReplayShelf>(ReplayShelf::besideSave(prefsPath), desc.log);
  ReplayRecorderDesc recording;
  recording.prefs = prefs_.get();
  recording.storedValues = [store = prefs_.get()] { return store->values(); };
  recording.finished = [shelf = shelf_.get(), server = server_.get(),
                        onReplay = std::move(desc.onReplay)](Replay& replay) {
    if (shelf) shelf->keep(replay);
    if (server) server->gameRecorded([&replay] { return ReplayFile::encode(replay); });  // with its scores
    if (onReplay) onReplay(replay);
  };
  recorder_ = std::make_unique<ReplayRecorder>(std::move(recording));
  recordedAds_ = std::make_unique<RecordingAdClient>(*ads_, *recorder_);
  recordedServices_ = std::make_unique<RecordingServices>(*services_, *recorder_);

  EngineDesc engineDesc;
  engineDesc.prefs = prefs_.get();
  engineDesc.ads = recordedAds_.get();
  engineDesc.services = recordedServices_.get();
  engineDesc.audio = desc.audio;
  engineDesc.log = std::move(desc.log);
  engineDesc.seed = desc.seed;
  engine_ = std::make_unique<Engine>(engineDesc);
  engine_->setRecorder(recorder_.get());
  ads_->connect(engine_->notifications());
  if (standIn_) standIn_->connect(engine_->notifications());
  if (server_) server_->connect(engine_->notifications());
}

std::string EngineAssembly::serverPath(const std::string& prefsPath, const std::string& server) {
  std::string name = server.starts_with("http://") ? server.substr(7) : server;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') c = '-';
  return prefsPath + ".server" + (name.empty() ? "" : "-" + name);
}

std::string EngineAssembly::refusal() const {
  if (prefs_->lock() == AtomicFile::Lock::kTaken) {
    return "Another Lumber Lanes is already playing on the save " + prefs_->path() +
           "; close it first, or pass --prefs with another file.";
  }
  if (prefs_->lock() == AtomicFile::Lock::kUnknown) {
    return "The save " + prefs_->path() + " cannot be locked (" + prefs_->lockError() +
           "), so another Lumber Lanes may be playing on it; fix its lock, or pass --prefs with another "
           "file.";
  }
  // The user's own data folder that cannot hold a save still lets a game be played, unsaved; a file
  // named on purpose that cannot be one is a mistake worth stopping for.
  if (chosenPath_ && !prefs_->cannotSave().empty()) {
    return "The save " + prefs_->path() + " cannot be used (" + prefs_->cannotSave() +
           "); pass --prefs with a file.";
  }
  return "";
}

std::string EngineAssembly::saveNotice() const {
  if (!prefs_->cannotSave().empty())
    return "Your progress cannot be saved here, so it lasts until the game closes.";
  switch (prefs_->recovery()) {
    case PrefStore::Recovery::kLastGood:
      return "Your saved game was damaged, so its last good copy was loaded.";
    case PrefStore::Recovery::kDefaults:
      return "Your saved game was damaged and no good copy was left, so the game starts afresh.";
    case PrefStore::Recovery::kNone:
      break;
  }
  return "";
}

EngineAssembly::~EngineAssembly() {
  // The clients' timers post into the engine's queue: they stop before it goes. The engine's scene
  // still holds ads and reads the store as it is torn down, so those go after it.
  ads_->disconnect();
  if (standIn_) standIn_->disconnect();
  if (server_) server_->disconnect();
  engine_->finishRecording();  // the game under way is kept as it stands (its scores with it)
  engine_.reset();
  recordedServices_.reset();
  recordedAds_.reset();
  recorder_.reset();
  standIn_.reset();
  server_.reset();
  ads_.reset();
  prefs_.reset();
}

}  // namespace ll
