// ReferenceResolver — finds the objects that scene-file references name: ids, root paths, relative paths.
#include "engine/scene/ReferenceResolver.h"

#include <algorithm>

#include "host/Registry.h"

namespace ll {

// Turns the text of a reference into one object of the world, or into a fault that completes a
// message. The id table is filled while objects are being built; a lookup tries it first, then
// walks the text as a path, one part at a time, over every object that matches so far. The batch
// step runs that lookup for the queued references, checks what the target carries, and applies or
// reports each one, so it has to come after the objects and ids it needs.
std::vector<std::string> ReferenceResolver::splitPath(const std::string& path) {
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    size_t end = path.find('/', start);
    parts.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// emplace leaves an existing entry alone, so the first object to claim an id keeps it.
ObjectId ReferenceResolver::addId(const std::string& id, ObjectId object) {
  auto [it, added] = ids_.emplace(id, object);
  return added ? ObjectId{} : it->second;
}

std::vector<ObjectId> ReferenceResolver::named(const std::vector<ObjectId>& among,
                                               const std::string& name) const {
  std::vector<ObjectId> out;
  for (ObjectId id : among)
    if (world_.node(id).name == name) out.push_back(id);
  return out;
}

ObjectId ReferenceResolver::resolve(const std::string& ref, ObjectId from, std::string& fault) const {
  if (ref.empty()) {
    fault = "is empty (null means none)";
    return {};
  }
  bool relative = ref == "." || ref == ".." || ref.rfind("./", 0) == 0 || ref.rfind("../", 0) == 0;
  // An id wins over a root object of the same name. Text that is no known id is not a fault yet:
  // it is walked as a path from the roots.
  if (!relative)
    if (auto it = ids_.find(ref); it != ids_.end()) return it->second;
  if (relative && from.none()) {
    fault = "is relative, but here there is no object to start from";
    return {};
  }
  // `top` stands for the scene itself, above the root objects. Every candidate has the same path, so
  // they are all roots or none is.
  bool top = !relative;
  // Siblings may share a name, so the walk carries every match. With two children "arm" that each
  // hold a "hand", "./arm/hand" ends with two candidates and is refused.
  std::vector<ObjectId> current;
  if (relative) current.push_back(from);
  for (const std::string& part : splitPath(ref)) {
    if (part.empty()) {
      fault = "is not a path: it has an empty part";
      return {};
    }
    if (part == ".") continue;
    if (part == "..") {
      if (top || current.empty()) {
        fault = top ? "goes above the top of the scene" : "names no object";
        return {};
      }
      // Siblings share a parent, which is kept once: "./arm/.." with two arms comes back to one
      // object, not two.
      std::vector<ObjectId> parents;
      for (ObjectId id : current)
        if (ObjectId parent = world_.node(id).parent;
            std::find(parents.begin(), parents.end(), parent) == parents.end())
          parents.push_back(parent);
      // The parent of a root is none, which stands for the scene, so "../lamp" from a root looks
      // among the roots.
      top = parents.front().none();
      current = top ? std::vector<ObjectId>{} : parents;
      continue;
    }
    std::vector<ObjectId> next = top ? named(world_.roots(), part) : std::vector<ObjectId>{};
    for (ObjectId id : current) {
      std::vector<ObjectId> found = named(world_.node(id).children, part);
      next.insert(next.end(), found.begin(), found.end());
    }
    current = std::move(next);
    top = false;
  }
  // Ending on the scene itself, as ".." does from a root, gives no object either.
  if (top || current.empty()) {
    fault = "names no object";
    return {};
  }
  if (current.size() > 1) {
    fault = "names " + std::to_string(current.size()) + " objects; give the one meant an id";
    return {};
  }
  return current.front();
}

std::string ReferenceResolver::kindFault(ObjectId target, const PendingReference& pending) const {
  const Node& node = world_.node(target);
  if (pending.needs == PendingReference::Needs::Animator && !node.animator) return "has no animator";
  if (pending.needs == PendingReference::Needs::Text && !node.text) return "has no text";
  if (!pending.behaviour) return "";
  for (BehaviourId b : node.behaviours)
    if (const Behaviour* instance = world_.behaviour(b); instance && instance->kind() == pending.behaviour)
      return "";
  return "has no " + pending.behaviour->name + " behaviour";
}

void ReferenceResolver::resolveAll(const std::vector<PendingReference>& pending,
                                   SceneValueReader& reader) const {
  for (const PendingReference& p : pending) {
    std::string fault;
    ObjectId target = resolve(p.ref, p.from, fault);
    // An empty fault means that resolve found an object, so its node can be looked up.
    if (fault.empty()) fault = kindFault(target, p);
    if (!fault.empty()) {
      reader.failAt(p.file, p.path, p.label + ": " + SceneValueReader::quoted(p.ref) + " " + fault);
      continue;
    }
    p.apply(target);
  }
}

}  // namespace ll
