// SceneCache — scene files kept as read and expanded, so loading one again only builds its world.
#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/SceneJson.h"

namespace ll {

// A scene file and every file it includes, parsed, with the prefab instances in its object lists
// expanded: all that building a world needs from the files themselves.
struct ParsedScene {
  enum Section { Prefabs, Materials, Sounds, Clips, Controllers, SectionCount };
  struct Definition {
    std::string name;
    const Json* value;  // into documents
    std::string file;
  };
  struct File {
    std::string path, text;
  };

  std::vector<File> files;     // the scene itself first, then each include in the order read
  std::deque<Json> documents;  // never moved, so definitions can point into them
  std::vector<Definition> sections[SectionCount];
  const Json* root = nullptr;  // the scene file's document
  std::string sceneName;
  std::optional<Json> objects, templates;
};

// Keyed by the path a scene was loaded from. Only scenes that loaded without a fault are kept, and the
// loader compares every file with its kept text before using an entry, so an edit is always seen.
class SceneCache {
 public:
  const ParsedScene* find(const std::string& path) const;
  void keep(const std::string& path, std::unique_ptr<const ParsedScene> parsed);

 private:
  std::unordered_map<std::string, std::unique_ptr<const ParsedScene>> scenes_;
};

}  // namespace ll
