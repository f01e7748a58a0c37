// ReferenceResolver — finds the objects that scene-file references name: ids, root paths, relative paths.
#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/World.h"
#include "engine/scene/SceneValueReader.h"

namespace ll {

// A reference written in the scene file, resolved once every object exists so that it may point ahead.
struct PendingReference {
  enum class Needs { Object, Animator, Text };
  std::string file, path, label;  // where it was written, for messages
  ObjectId from;                  // where relative references start; none: ids and root paths only
  std::string ref;
  Needs needs = Needs::Object;
  const BehaviourKind* behaviour = nullptr;  // a binding's target must carry this kind
  std::function<void(ObjectId)> apply;

  // A reference written at the reader's current place in the file.
  static PendingReference at(const SceneValueReader& reader, std::string label, ObjectId from,
                             std::string ref, std::function<void(ObjectId)> apply) {
    PendingReference p;
    p.file = reader.file();
    p.path = reader.path();
    p.label = std::move(label);
    p.from = from;
    p.ref = std::move(ref);
    p.apply = std::move(apply);
    return p;
  }
};

class ReferenceResolver {
 public:
  explicit ReferenceResolver(const World& world) : world_(world) {}

  // The object that already has the id, or none when `object` now has it.
  ObjectId addId(const std::string& id, ObjectId object);
  // The object `ref` names; none, with `fault` set, when it names no object or several.
  ObjectId resolve(const std::string& ref, ObjectId from, std::string& fault) const;
  // "a/b/c" as its parts; empty parts are kept, for the caller to refuse.
  static std::vector<std::string> splitPath(const std::string& path);
  // Resolves and applies each reference; reports those that name nothing or an object of the wrong kind.
  void resolveAll(const std::vector<PendingReference>& pending, SceneValueReader& reader) const;

 private:
  std::vector<ObjectId> named(const std::vector<ObjectId>& among, const std::string& name) const;
  std::string kindFault(ObjectId target, const PendingReference& pending) const;

  const World& world_;
  std::unordered_map<std::string, ObjectId> ids_;
};

}  // namespace ll
