// Registry — behaviour kinds with their fields and operations by name, declared beside each class.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "host/Behaviour.h"
#include "host/Components.h"
#include "host/Object.h"
#include "host/Vec3.h"

namespace ll {

// Turns C++ behaviour classes into runtime descriptions that can be looked up by name.
// Registry::add builds a kind for a type T, fills in its factories and hook flags, then passes it
// to T::bind through a Binder, which appends the named fields and operations. kindOf<T>() keeps a
// pointer to the same kind, so typed code such as Object::behaviour<T>() needs no name. The stored
// accessors take a plain Behaviour& and cast down to T unchecked, so a kind must be applied only
// to behaviours of its own class.
enum class FieldType { Bool, Int, Float, String, Object, ObjectList, Animator, Text, FloatList, Vec3 };

// Alternatives are in FieldType order, so index() names the type.
using FieldPtr = std::variant<bool*, int32_t*, float*, std::string*, Object*, std::vector<Object>*, Animator*,
                              TextLabel*, std::vector<float>*, Vec3*>;

const char* fieldTypeName(FieldType type);

struct FieldInfo {
  std::string name;
  FieldType type;
  bool sceneSet;  // false: the code owns the value; the scene file may not set it, the console may read it
  // Gives a pointer into the behaviour passed in, so the result is good only while that behaviour
  // lives.
  std::function<FieldPtr(Behaviour&)> at;
};

struct OpInfo {
  std::string name;
  std::function<void(Behaviour&)> call;
};

class BehaviourKind {
 public:
  std::string name;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  std::function<std::unique_ptr<Behaviour>()> create;
  std::function<std::unique_ptr<Behaviour>(const Behaviour&)> clone;
  bool hasFrame = false, hasStep = false, hasContact = false, hasTrigger = false, hasTap = false;

  const FieldInfo* field(std::string_view fieldName) const;
  const OpInfo* op(std::string_view opName) const;
};

template <class T>
const BehaviourKind*& kindOf() {
  // One slot per T, null until Registry::add<T>() fills it through the returned reference.
  static const BehaviourKind* kind = nullptr;
  return kind;
}

namespace detail {
template <class M>
constexpr FieldType fieldTypeOf() {
  if constexpr (std::is_same_v<M, bool>)
    return FieldType::Bool;
  else if constexpr (std::is_same_v<M, int32_t>)
    return FieldType::Int;
  else if constexpr (std::is_same_v<M, float>)
    return FieldType::Float;
  else if constexpr (std::is_same_v<M, std::string>)
    return FieldType::String;
  else if constexpr (std::is_same_v<M, Object>)
    return FieldType::Object;
  else if constexpr (std::is_same_v<M, std::vector<Object>>)
    return FieldType::ObjectList;
  else if constexpr (std::is_same_v<M, Animator>)
    return FieldType::Animator;
  else if constexpr (std::is_same_v<M, TextLabel>)
    return FieldType::Text;
  else if constexpr (std::is_same_v<M, std::vector<float>>)
    return FieldType::FloatList;
  else {
    // The match is on the exact type, so a double or uint32_t member ends up here and stops the
    // build. The condition depends on M, which keeps the assert quiet for the branches above.
    static_assert(std::is_same_v<M, Vec3>, "unsupported behaviour field type");
    return FieldType::Vec3;
  }
}
}  // namespace detail

template <class T>
class Binder {
 public:
  explicit Binder(BehaviourKind& kind) : kind_(kind) {}

  // A field the scene file sets.
  template <class M>
  void field(const char* name, M T::*member) {
    add(name, member, true);
  }
  // A field the code owns: readable by tools, never set from the scene file.
  template <class M>
  void state(const char* name, M T::*member) {
    add(name, member, false);
  }
  void op(const char* name, void (T::*fn)()) {
    kind_.ops.push_back({name, [fn](Behaviour& b) { (static_cast<T&>(b).*fn)(); }});
  }

 private:
  template <class M>
  void add(const char* name, M T::*member, bool sceneSet) {
    // The type tag and the variant alternative both come from M, so they agree: a float member
    // gets FieldType::Float, number 2, and float* is alternative 2 of FieldPtr. The lambda
    // captures the member pointer and not the Binder, which is gone once add() returns.
    kind_.fields.push_back({name, detail::fieldTypeOf<M>(), sceneSet,
                            [member](Behaviour& b) { return FieldPtr(&(static_cast<T&>(b).*member)); }});
  }
  BehaviourKind& kind_;
};

// The one process-wide vocabulary of behaviour kinds.
class Registry {
 public:
  static Registry& global();

  template <class T>
  const BehaviourKind* add(const char* name) {
    // Adding a type again returns its first kind; the new name is ignored and bind does not run
    // twice.
    if (kindOf<T>()) return kindOf<T>();
    auto kind = std::make_unique<BehaviourKind>();
    kind->name = name;
    kind->create = [] { return std::unique_ptr<Behaviour>(new T()); };
    kind->clone = [](const Behaviour& b) {
      return std::unique_ptr<Behaviour>(new T(static_cast<const T&>(b)));
    };
    // While T merely inherits the hook, &T::onFrame has the type void (Behaviour::*)(). Once T
    // declares its own, the class in that type changes and the flag turns true. The flags below
    // work the same way.
    kind->hasFrame = !std::is_same_v<decltype(&T::onFrame), void (Behaviour::*)()>;
    kind->hasStep = !std::is_same_v<decltype(&T::onStep), void (Behaviour::*)()>;
    kind->hasContact = !std::is_same_v<decltype(&T::onContact), void (Behaviour::*)(Object)>;
    kind->hasTrigger = !std::is_same_v<decltype(&T::onTriggerEnter), void (Behaviour::*)(Object)> ||
                       !std::is_same_v<decltype(&T::onTriggerExit), void (Behaviour::*)(Object)>;
    kind->hasTap = !std::is_same_v<decltype(&T::onTap), void (Behaviour::*)()>;
    Binder<T> binder(*kind);
    T::bind(binder);
    // Set after bind, so kindOf<T>() never shows a half-filled kind. Moving the unique_ptr leaves
    // the kind at its address, so the pointer holds as kinds_ grows.
    kindOf<T>() = kind.get();
    kinds_.push_back(std::move(kind));
    return kindOf<T>();
  }

  const BehaviourKind* find(std::string_view name) const;
  const std::vector<std::unique_ptr<BehaviourKind>>& kinds() const { return kinds_; }

  // Game state that outlives a scene (a sign-in flag), declared by name: every engine keeps its own,
  // from 0 (the game reads and writes it through Runtime::processValue), records it with each game and
  // sets it again to replay one. Declaring a name again changes nothing.
  void processValue(const char* name);
  const std::vector<std::string>& processValues() const { return processValues_; }
  // Changes with any kind, field, operation or process value: two builds of the same game code agree.
  uint64_t fingerprint() const;

 private:
  std::vector<std::unique_ptr<BehaviourKind>> kinds_;
  std::vector<std::string> processValues_;
};

}  // namespace ll
