// EngineAssembly — what every front end runs the engine with.
#include "platform/common/EngineAssembly.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/replay/RecordingClients.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/save/PrefStore.h"
#include "platform/common/ReplayShelf.h"
#include "platform/standin/StandInGameServices.h"

namespace ll {

EngineAssembly::EngineAssembly(AssemblyDesc desc) {
  const std::string prefsPath = desc.prefsPath.empty() ? PrefStore::defaultPath() : desc.prefsPath;
  PrefStoreDesc prefs;
  prefs.path = prefsPath;
  prefs.log = desc.log;
  prefs.timer = desc.timer;
  prefs_ = std::make_unique<PrefStore>(std::move(prefs));
  desc.ads.threaded = desc.threaded;
  desc.ads.timer = desc.timer;
  ads_ = std::make_unique<StandInAdNetwork>(desc.ads);
  StandInGameServices::Options servicesOptions;
  servicesOptions.dataPath = servicesPath(prefsPath);
  servicesOptions.threaded = desc.threaded;
  servicesOptions.log = desc.log;
  servicesOptions.timer = desc.timer;
  services_ = std::make_unique<StandInGameServices>(servicesOptions);

  if (desc.keepReplays) shelf_ = std::make_unique<ReplayShelf>(ReplayShelf::besideSave(prefsPath), desc.log);
  ReplayRecorderDesc recording;
  recording.prefs = prefs_.get();
  recording.storedValues = [store = prefs_.get()] { return store->values(); };
  recording.finished = [shelf = shelf_.get(), onReplay = std::move(desc.onReplay)](Replay& replay) {
    if (shelf) shelf->keep(replay);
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
  services_->connect(engine_->notifications());
}

std::string EngineAssembly::refusal() const {
  if (!prefs_->inUse()) return "";
  return "Another Lumber Lanes is already playing on the save " + prefs_->path() +
         "; close it first, or pass --prefs with another file.";
}

EngineAssembly::~EngineAssembly() {
  // The clients' timers post into the engine's queue: they stop before it goes. The engine's scene
  // still holds ads and reads the store as it is torn down, so those go after it.
  ads_->disconnect();
  services_->disconnect();
  engine_->finishRecording();  // the game under way is kept as it stands
  engine_.reset();
  recordedServices_.reset();
  recordedAds_.reset();
  recorder_.reset();
  services_.reset();
  ads_.reset();
  prefs_.reset();
}

}  // namespace ll
