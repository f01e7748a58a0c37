// EngineAssembly — what every front end runs the engine with.
#include "platform/common/EngineAssembly.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/save/PrefStore.h"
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

  EngineDesc engineDesc;
  engineDesc.prefs = prefs_.get();
  engineDesc.ads = ads_.get();
  engineDesc.services = services_.get();
  engineDesc.audio = desc.audio;
  engineDesc.log = std::move(desc.log);
  engineDesc.seed = desc.seed;
  engine_ = std::make_unique<Engine>(engineDesc);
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
  engine_.reset();
  services_.reset();
  ads_.reset();
  prefs_.reset();
}

}  // namespace ll
