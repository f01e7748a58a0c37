// SceneCache — scene files kept as read and expanded, so loading one again only builds its world.
#include "engine/scene/SceneCache.h"

namespace ll {

const ParsedScene* SceneCache::find(const std::string& path) const {
  auto it = scenes_.find(path);
  return it == scenes_.end() ? nullptr : it->second.get();
}

void SceneCache::keep(const std::string& path, std::unique_ptr<const ParsedScene> parsed) {
  scenes_[path] = std::move(parsed);
}

}  // namespace ll
