// BenchEngine — an engine on a scene a benchmark writes, with offline clients and a store that keeps
// nothing.
#include "BenchEngine.h"

#include <filesystem>
#include <fstream>

namespace ll::bench {

BenchEngine::BenchEngine(const std::string& sceneJson) {
  EngineDesc desc;
  desc.prefs = &prefs_;
  desc.ads = &ads_;
  desc.services = &services_;
  engine_ = std::make_unique<Engine>(desc);
  const std::string path = (std::filesystem::temp_directory_path() / "ll-bench-scene.json").string();
  std::ofstream(path) << sceneJson;
  ok_ = engine_->loadFile(path).ok;
}

ObjectId BenchEngine::any(const std::string& name) const {
  for (ObjectId id : engine_->world().objectsInOrder())
    if (engine_->world().node(id).name == name) return id;
  return {};
}

}  // namespace ll::bench
