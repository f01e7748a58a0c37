// SceneLoader — reads and validates a scene file into an empty world; runs no behaviour code.
#pragma once
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/scene/SceneCache.h"
#include "engine/scene/SceneData.h"
#include "host/Registry.h"
#include "host/Runtime.h"

namespace ll {

struct SceneLoadResult {
  bool ok = false;
  std::string sceneName;            // the file's "scene" value
  std::vector<std::string> errors;  // each "<file>: <object path>: <what is wrong>"
  std::string message() const;      // the errors, one per line
};

// Builds objects (own active flags only: the caller computes hierarchy flags), components, templates
// and behaviours with their scene fields, each attached to its object and tied to the runtime.
// With a cache, files read before and unchanged since are not parsed again.
SceneLoadResult loadSceneFile(const std::string& path, World& world, SceneAssets& assets,
                              const Registry& registry, Runtime* runtime, SceneCache* cache = nullptr);
// Whether the cache holds the scene at `path` as its files hold it now, so loading it would not read them.
bool keptSceneHolds(const std::string& path, const SceneCache& cache);
SceneLoadResult loadSceneText(const std::string& text, const std::string& fileLabel,
                              const std::string& baseDir, World& world, SceneAssets& assets,
                              const Registry& registry, Runtime* runtime, SceneCache* cache = nullptr);

}  // namespace ll
