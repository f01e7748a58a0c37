// PrefabExpander — turns prefab instances into plain objects: params put in, overrides merged, cycles
// refused.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/SceneJson.h"
#include "engine/scene/SceneValueReader.h"

namespace ll {

class PrefabExpander {
 public:
  static constexpr int kMaxDepth = 100;  // objects inside objects, once expanded
  // Prefabs that use prefabs can multiply without end; a scene this big is a mistake.
  static constexpr size_t kMaxObjects = 20000;

  explicit PrefabExpander(SceneValueReader& reader) : reader_(reader) {}

  // A prefab {"params":{...}, "object":{...}} written in `file`. The definition must outlive the expander.
  void define(const std::string& name, const Json& definition, const std::string& file);

  // A list of objects as written in `file` (the scene's "objects" or "templates"), every instance in it
  // and below it expanded. Objects that could not be expanded are left out (their faults are reported),
  // and so is everything once the scene grows too big; anything that is not a list or an object is
  // passed through for the caller to report.
  Json expandList(const Json& objects, const std::string& file, const std::string& parentPath,
                  const std::string& listName);

 private:
  struct Prefab {
    const Json* params = nullptr;
    const Json* object = nullptr;
    std::string file;
  };
  struct Context {
    std::string file;                    // where the object being expanded is written
    std::vector<std::string> enclosing;  // the prefabs being expanded around it, outermost first
  };

  // The expansion works on its own copy of the lists, taken once, and moves what it keeps.
  Json expandChildList(Json&& objects, Context& context, const std::string& parentPath,
                       const std::string& listName, int depth);
  Json expandObject(Json&& object, Context& context, const std::string& parentPath,
                    const std::string& fallbackName, int depth);
  Json instantiate(Json&& instance, Context& context, const std::string& parentPath,
                   const std::string& fallbackName, int depth);
  bool paramValues(const Json& instance, const std::string& name, const Prefab& prefab, Json& values);
  void substitute(Json& value, const Json& values, const std::string& prefabName);
  static void merge(Json& base, Json&& over);

  SceneValueReader& reader_;
  std::unordered_map<std::string, Prefab> prefabs_;
  size_t objects_ = 0;
};

}  // namespace ll
