// ObjectPath — the object a console PATH names: "a/b/c" from the scene root, a bare name, and
// reference fields followed from there ("StartStopGame#StartGame.CreateObjects#IncrSpeed.Rocks[0]").
#include "app/ObjectPath.h"

#include <charconv>
#include <optional>

#include "app/BehaviourAccess.h"
#include "app/Command.h"

namespace ll {

// Cuts the path at each #: the part before the first is looked up by start(), and each later part
// is one follow() step from the object reached so far. A#B.c#D.e[0] runs start("A"), follow(A,
// "B.c"), then follow() with "D.e[0]" from whatever B.c refers to.
ObjectId ObjectPath::resolve(const std::string& path) const {
  size_t hash = path.find('#');
  ObjectId at = start(path.substr(0, hash));
  while (hash != std::string::npos) {
    size_t next = path.find('#', hash + 1);
    at = follow(at, path.substr(hash + 1, next == std::string::npos ? std::string::npos : next - hash - 1));
    hash = next;
  }
  return at;
}

// A path names objects by their full path, a bare name by their name; of several, the one active in the
// hierarchy is meant, as a player would point at what is on screen.
ObjectId ObjectPath::start(const std::string& text) const {
  if (text.empty()) throw ConsoleError("a PATH must start with an object's name or path");
  const World& world = engine_.world();
  const bool isPath = text.find('/') != std::string::npos;
  std::vector<ObjectId> all, active;
  for (ObjectId id : world.objectsInOrder()) {
    // Text without a slash is compared with the names of objects at any depth, not just of the
    // roots.
    if (isPath ? world.path(id) != text : world.node(id).name != text) continue;
    all.push_back(id);
    if (world.node(id).activeInHierarchy) active.push_back(id);
  }
  if (all.empty()) throw ConsoleError(isPath ? "no object at " + text : "no object named " + text);
  // Inactive matches count only when no match is active: one active and three inactive objects
  // resolve to the active one, while two active ones are an error.
  const std::vector<ObjectId>& candidates = active.empty() ? all : active;
  if (candidates.size() == 1) return candidates.front();
  std::string list;
  for (ObjectId id : candidates) list += (list.empty() ? "" : ", ") + world.path(id);
  throw ConsoleError(text + " is ambiguous: " + std::to_string(candidates.size()) +
                     (active.empty() ? "" : " active") + " objects match (" + list + ")");
}

ObjectId ObjectPath::follow(ObjectId from, const std::string& step) const {
  const std::string where = engine_.world().path(from) + "#" + step;
  const size_t dot = step.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == step.size())
    throw ConsoleError("after # comes Behaviour.field or Behaviour.field[i], not \"" + step + "\"");
  std::string fieldName = step.substr(dot + 1);
  std::optional<size_t> index;
  // The [i] is parsed and cut off here, because findField below must get the bare field name. In
  // Rocks[0] the bracket opens at 5, so the digits are the characters from 6 up to, but not
  // including, the closing bracket at 7.
  if (size_t open = fieldName.find('['); open != std::string::npos) {
    const char* first = fieldName.data() + open + 1;
    const char* last = fieldName.data() + fieldName.size() - 1;
    size_t value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    if (fieldName.back() != ']' || first >= last || ec != std::errc() || end != last)
      throw ConsoleError("a list item is written [i] with a whole number i, as in Rocks[0], not \"" + step +
                         "\"");
    index = value;
    fieldName.resize(open);
  }

  Behaviour& behaviour = findBehaviour(engine_, from, step.substr(0, dot));
  const FieldInfo& field = findField(behaviour, fieldName);
  FieldPtr at = field.at(behaviour);
  // An index must be given exactly when the field is a list. The ObjectList case below relies on
  // this when it dereferences index.
  if (index.has_value() != (field.type == FieldType::ObjectList))
    throw ConsoleError(
        where + (index ? ": only a list of objects takes [i]" : ": it is a list; pick an item with [i]"));
  ObjectId target;
  // Each case reads the pointer type that belongs to its field type; std::get throws if the two
  // disagree, so a new reference type needs a matching pair here.
  switch (field.type) {
    case FieldType::Object:
      target = std::get<Object*>(at)->id();
      break;
    case FieldType::Animator:
      target = std::get<Animator*>(at)->object().id();
      break;
    case FieldType::Text:
      target = std::get<TextLabel*>(at)->object().id();
      break;
    case FieldType::ObjectList: {
      const std::vector<Object>& list = *std::get<std::vector<Object>*>(at);
      if (*index >= list.size())
        throw ConsoleError(where + ": the list has " + std::to_string(list.size()) + " items");
      target = list[*index].id();
      break;
    }
    default:
      throw ConsoleError(where + ": the field is of type " + fieldTypeName(field.type) + ", not a reference");
  }
  // An empty reference is told apart from one whose object is gone, so none() has to be tested
  // before alive().
  if (target.none()) throw ConsoleError(where + " refers to nothing");
  if (!engine_.alive(target)) throw ConsoleError(where + " refers to an object that no longer exists");
  return target;
}

}  // namespace ll
