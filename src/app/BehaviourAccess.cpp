// BehaviourAccess — behaviours, their fields and their operations by name, as the console reaches them.
#include "app/BehaviourAccess.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "app/Command.h"

namespace ll {

namespace {

// Works for any range whose items have a `name`, here both fields and operations. An empty range
// gives "none", so an error message never ends in a blank list.
template <class Items>
std::string names(const Items& items) {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : ", ") + item.name;
  return out.empty() ? "none" : out;
}

std::string qualified(const Behaviour& behaviour, const FieldInfo& field) {
  return behaviour.kind()->name + "." + field.name;
}

// Liveness is checked before the path is asked for, so a reference to a removed object, or to
// none, reads as JSON null.
Json reference(const Engine& engine, ObjectId id) {
  return engine.alive(id) ? Json(engine.world().path(id)) : Json(nullptr);
}

// The number must take up the whole text: "12x" stops at the x and is refused, as are empty text,
// a leading space or a leading plus. A value too big for T fails too, such as 3000000000 for
// int32_t. `what` opens the error message and the quoted text ends it.
template <class T>
T parsed(const std::string& text, const std::string& what) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    throw ConsoleError(what + " \"" + text + "\"");
  return value;
}

}  // namespace

// Tells an unknown kind apart from a known kind that this object lacks, so the console user learns
// which name was wrong.
Behaviour& findBehaviour(const Engine& engine, ObjectId object, const std::string& kindName) {
  const BehaviourKind* kind = engine.registry().find(kindName);
  if (!kind) throw ConsoleError("there is no behaviour called " + kindName);
  Behaviour* behaviour = engine.behaviour(object, kind);
  if (!behaviour) throw ConsoleError(engine.world().path(object) + " has no " + kindName);
  return *behaviour;
}

// On a wrong name the error lists the kind's fields, so the caller can correct it without looking
// elsewhere.
const FieldInfo& findField(const Behaviour& behaviour, const std::string& fieldName) {
  const BehaviourKind& kind = *behaviour.kind();
  const FieldInfo* field = kind.field(fieldName);
  if (!field)
    throw ConsoleError(kind.name + " has no field " + fieldName + " (its fields: " + names(kind.fields) +
                       ")");
  return *field;
}

const OpInfo& findOperation(const BehaviourKind& kind, const std::string& opName) {
  const OpInfo* op = kind.op(opName);
  if (!op)
    throw ConsoleError(kind.name + " has no operation " + opName + " (its operations: " + names(kind.ops) +
                       ")");
  return *op;
}

// `at` holds a pointer whose type must match `field.type`; std::get throws std::bad_variant_access
// if the two disagree. A new FieldType needs its own case here, or it reads as null.
Json readField(const Engine& engine, Behaviour& behaviour, const FieldInfo& field) {
  FieldPtr at = field.at(behaviour);
  switch (field.type) {
    case FieldType::Bool:
      return *std::get<bool*>(at);
    case FieldType::Int:
      return *std::get<int32_t*>(at);
    case FieldType::Float:
      return number(*std::get<float*>(at));
    case FieldType::String:
      return *std::get<std::string*>(at);
    case FieldType::Object:
      return reference(engine, std::get<Object*>(at)->id());
    // Animators and text labels are shown as the path of the object they belong to.
    case FieldType::Animator:
      return reference(engine, std::get<Animator*>(at)->object().id());
    case FieldType::Text:
      return reference(engine, std::get<TextLabel*>(at)->object().id());
    case FieldType::Vec3:
      return vec3(*std::get<Vec3*>(at));
    // Dead entries stay in the list as null, so each index matches the one in the field itself.
    case FieldType::ObjectList: {
      Json list = Json::array();
      for (const Object& item : *std::get<std::vector<Object>*>(at))
        list.push_back(reference(engine, item.id()));
      return list;
    }
    case FieldType::FloatList: {
      Json list = Json::array();
      for (float item : *std::get<std::vector<float>*>(at)) list.push_back(number(item));
      return list;
    }
  }
  return nullptr;
}

// Text is checked before anything is assigned, so when this throws the field keeps its old value.
void writeField(Behaviour& behaviour, const FieldInfo& field, const std::string& text) {
  const std::string name = qualified(behaviour, field);
  FieldPtr at = field.at(behaviour);
  switch (field.type) {
    case FieldType::Bool:
      if (text != "true" && text != "false")
        throw ConsoleError(name + " is a boolean: give true or false, not \"" + text + "\"");
      *std::get<bool*>(at) = text == "true";
      return;
    case FieldType::Int:
      *std::get<int32_t*>(at) = parsed<int32_t>(text, name + " is a 32-bit whole number, not");
      return;
    case FieldType::Float: {
      // Parsed as a double so that 1e39, too large for a float, gets the range message. from_chars
      // also accepts "inf" and "nan", which the finite test turns away.
      double value = parsed<double>(text, name + " is a number, not");
      if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        throw ConsoleError(name + " is out of range for a float: " + text);
      *std::get<float*>(at) = static_cast<float>(value);
      return;
    }
    // Taken exactly as given, so empty text is a valid value.
    case FieldType::String:
      *std::get<std::string*>(at) = text;
      return;
    // Object references, animators, text labels, vectors and both list types end here; they can be
    // read but not set.
    default:
      throw ConsoleError(name + " is a field of type " + fieldTypeName(field.type) +
                         "; set writes only numbers, booleans and strings");
  }
}

}  // namespace ll
