// PrefabExpander — turns prefab instances into plain objects: params put in, overrides merged, cycles
// refused.
#include "engine/scene/PrefabExpander.h"

#include <algorithm>

namespace ll {

namespace {

const Json kDiscarded(Json::value_t::discarded);

std::string join(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

// The path faults inside an object are reported under, before the object exists.
std::string pathOf(const std::string& parent, const Json& object, const std::string& fallback) {
  auto it = object.is_object() ? object.find("name") : object.end();
  bool named = it != object.end() && it->is_string() && !it->get_ref<const std::string&>().empty();
  return join(parent, named ? it->get<std::string>() : fallback);
}

std::string textOf(const Json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

void PrefabExpander::define(const std::string& name, const Json& definition, const std::string& file) {
  reader_.at(file, "prefabs/" + name);
  if (!reader_.keys(definition, "", {"params", "object"})) return;
  auto params = definition.find("params");
  auto object = definition.find("object");
  bool ok = params == definition.end() || reader_.isObject(*params, "params");
  if (object == definition.end()) {
    reader_.fail("object: is required");
    ok = false;
  } else {
    ok = reader_.isObject(*object, "object") && ok;
  }
  if (!ok) return;
  prefabs_[name] = {params == definition.end() ? nullptr : &*params, &*object, file};
}

Json PrefabExpander::expandList(const Json& objects, const std::string& file, const std::string& parentPath,
                                const std::string& listName) {
  Context context{file, {}};
  Json out = expandChildList(Json(objects), context, parentPath, listName, 0);
  // Past the limit, checking each of the objects would only repeat the same faults thousands of times.
  return objects_ > kMaxObjects ? Json::array() : out;
}

Json PrefabExpander::expandChildList(Json&& objects, Context& context, const std::string& parentPath,
                                     const std::string& listName, int depth) {
  if (!objects.is_array()) return std::move(objects);
  Json out = Json::array();
  for (size_t i = 0; i < objects.size(); ++i) {
    Json expanded = expandObject(std::move(objects[i]), context, parentPath,
                                 listName + "[" + std::to_string(i) + "]", depth);
    if (!expanded.is_discarded()) out.push_back(std::move(expanded));
  }
  return out;
}

Json PrefabExpander::expandObject(Json&& object, Context& context, const std::string& parentPath,
                                  const std::string& fallbackName, int depth) {
  if (!object.is_object()) return std::move(object);
  std::string path = pathOf(parentPath, object, fallbackName);
  if (depth > kMaxDepth) {
    reader_.failAt(context.file, path,
                   "objects are nested deeper than " + std::to_string(kMaxDepth) + " levels");
    return kDiscarded;
  }
  if (object.contains("prefab"))
    return instantiate(std::move(object), context, parentPath, fallbackName, depth);
  if (++objects_ > kMaxObjects) {
    if (objects_ == kMaxObjects + 1)
      reader_.failAt(context.file, path, "the scene grows past " + std::to_string(kMaxObjects) + " objects");
    return kDiscarded;
  }
  if (auto children = object.find("children"); children != object.end())
    *children = expandChildList(std::move(*children), context, path, "children", depth + 1);
  return std::move(object);
}

Json PrefabExpander::instantiate(Json&& instance, Context& context, const std::string& parentPath,
                                 const std::string& fallbackName, int depth) {
  std::string path = pathOf(parentPath, instance, fallbackName);
  reader_.at(context.file, path);
  std::string name;
  if (!reader_.get(instance, "prefab", "", name)) return kDiscarded;
  auto found = prefabs_.find(name);
  if (found == prefabs_.end()) {
    reader_.fail("prefab: unknown prefab " + SceneValueReader::quoted(name));
    return kDiscarded;
  }
  if (std::find(context.enclosing.begin(), context.enclosing.end(), name) != context.enclosing.end()) {
    std::string chain;
    for (const std::string& outer : context.enclosing) chain += outer + " -> ";
    reader_.fail("prefab: " + SceneValueReader::quoted(name) + " uses itself (" + chain + name + ")");
    return kDiscarded;
  }
  if (context.enclosing.size() >= static_cast<size_t>(kMaxDepth)) {
    reader_.fail("prefab: prefabs are nested deeper than " + std::to_string(kMaxDepth) + " levels");
    return kDiscarded;
  }
  const Prefab& prefab = found->second;
  Json values = Json::object();
  if (!paramValues(instance, name, prefab, values)) return kDiscarded;
  Json object = *prefab.object;
  reader_.at(prefab.file, "prefabs/" + name);
  substitute(object, values, name);

  // The prefab's own content is expanded where it is written; the instance's overrides where they are.
  Context inside{prefab.file, context.enclosing};
  inside.enclosing.push_back(name);
  // The instance's own name, when it gives one, is the name faults inside are reported under.
  if (auto own = instance.find("name"); own != instance.end()) object["name"] = *own;
  Json expanded = expandObject(std::move(object), inside, parentPath, fallbackName, depth);
  if (expanded.is_discarded()) return kDiscarded;
  Json overrides = std::move(instance);
  overrides.erase("prefab");
  overrides.erase("with");
  if (auto children = overrides.find("children"); children != overrides.end())
    *children = expandChildList(std::move(*children), context, pathOf(parentPath, expanded, fallbackName),
                                "children", depth + 1);
  merge(expanded, std::move(overrides));
  return expanded;
}

bool PrefabExpander::paramValues(const Json& instance, const std::string& name, const Prefab& prefab,
                                 Json& values) {
  static const Json kNone = Json::object();
  const Json& params = prefab.params ? *prefab.params : kNone;
  auto with = instance.find("with");
  if (with != instance.end() && !reader_.isObject(*with, "with")) return false;
  const Json& given = with == instance.end() ? kNone : *with;
  bool ok = true;
  for (const auto& [key, value] : given.items())
    if (!params.contains(key)) {
      reader_.fail("with: prefab " + SceneValueReader::quoted(name) + " has no param " +
                   SceneValueReader::quoted(key));
      ok = false;
    }
  // A param whose default is null has none: every instance must give it.
  for (const auto& [key, fallback] : params.items()) {
    auto it = given.find(key);
    if (it != given.end()) {
      values[key] = *it;
    } else if (fallback.is_null()) {
      reader_.fail("with: prefab " + SceneValueReader::quoted(name) + " needs a value for " +
                   SceneValueReader::quoted(key));
      ok = false;
    } else {
      values[key] = fallback;
    }
  }
  return ok;
}

// "${p}" alone takes the value itself, with its JSON type; inside a longer string, its text.
void PrefabExpander::substitute(Json& value, const Json& values, const std::string& prefabName) {
  if (value.is_array() || value.is_object()) {
    for (auto& item : value) substitute(item, values, prefabName);
    return;
  }
  if (!value.is_string()) return;
  const std::string text = value.get<std::string>();
  std::string out;
  size_t from = 0;
  for (size_t open; (open = text.find("${", from)) != std::string::npos;) {
    size_t close = text.find('}', open + 2);
    if (close == std::string::npos) break;
    std::string param = text.substr(open + 2, close - open - 2);
    auto it = values.find(param);
    if (it == values.end()) {
      reader_.fail("${" + param + "} is not a param of prefab " + SceneValueReader::quoted(prefabName));
      return;
    }
    if (open == 0 && close + 1 == text.size()) {
      value = *it;
      return;
    }
    out += text.substr(from, open - from) + textOf(*it);
    from = close + 1;
  }
  if (from > 0) value = out + text.substr(from);
}

void PrefabExpander::merge(Json& base, Json&& over) {
  for (auto entry = over.begin(); entry != over.end(); ++entry) {
    auto it = base.find(entry.key());
    if (it != base.end() && it->is_object() && entry->is_object())
      merge(*it, std::move(*entry));
    else
      base[entry.key()] = std::move(*entry);
  }
}

}  // namespace ll
