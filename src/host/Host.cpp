// Host — the thin forwarding code behind the handles and the behaviour registry.
#include <type_traits>
#include <utility>

#include "host/Components.h"
#include "host/Object.h"
#include "host/Registry.h"
#include "host/Runtime.h"

namespace ll {

// ---- Object and the component handles

namespace {

// Name and tag return references, so the fallback for a handle without a runtime has to be an
// object that outlives the call.
const std::string kNoText;

// Every call through a handle is said once here. A handle no scene reference filled has no runtime: it
// reads as an empty, inactive object and drives nothing. The runtime answers for a handle whose object
// is gone (and counts such calls).
template <class R, class... P, class... A>
R ask(const Object& o, R (Runtime::*call)(ObjectId, P...) const, A&&... args) {
  if (Runtime* rt = o.runtime()) return (rt->*call)(o.id(), std::forward<A>(args)...);
  // Both reference-returning calls yield const std::string&, so kNoText fits them. Every other
  // result is value-initialised: false, 0, a null pointer, an empty list, or an ObjectId whose
  // zero generation means none.
  if constexpr (std::is_reference_v<R>)
    return kNoText;
  else
    return R{};
}

// P comes from the member pointer and A from the arguments, as two separate packs. For setActive,
// P is bool while the lvalue argument makes A bool&; one shared pack would fail to deduce.
template <class... P, class... A>
void tell(const Object& o, void (Runtime::*call)(ObjectId, P...), A&&... args) {
  if (Runtime* rt = o.runtime()) (rt->*call)(o.id(), std::forward<A>(args)...);
}

}  // namespace

bool Object::valid() const {
  return ask(*this, &Runtime::alive);
}
const std::string& Object::name() const {
  return ask(*this, &Runtime::name);
}
const std::string& Object::tag() const {
  return ask(*this, &Runtime::tag);
}
bool Object::activeSelf() const {
  return ask(*this, &Runtime::activeSelf);
}
bool Object::activeInHierarchy() const {
  return ask(*this, &Runtime::activeInHierarchy);
}
void Object::setActive(bool on) const {
  tell(*this, &Runtime::setActive, on);
}
Vec3 Object::position() const {
  return ask(*this, &Runtime::position);
}
void Object::setPosition(Vec3 world) const {
  tell(*this, &Runtime::setPosition, world);
}
Vec3 Object::localPosition() const {
  return ask(*this, &Runtime::localPosition);
}
void Object::setLocalPosition(Vec3 local) const {
  tell(*this, &Runtime::setLocalPosition, local);
}
Vec3 Object::eulerAngles() const {
  return ask(*this, &Runtime::eulerAngles);
}
void Object::setEulerAngles(Vec3 degrees) const {
  tell(*this, &Runtime::setEulerAngles, degrees);
}
void Object::translate(Vec3 worldDelta) const {
  tell(*this, &Runtime::translate, worldDelta);
}
void Object::translateSelf(Vec3 localDelta) const {
  tell(*this, &Runtime::translateSelf, localDelta);
}
void Object::rotateSelf(Vec3 degrees) const {
  tell(*this, &Runtime::rotateSelf, degrees);
}
// Without a runtime the id comes back as none, so the result is again an empty handle and chained
// calls stay harmless.
Object Object::parent() const {
  return Object(rt_, ask(*this, &Runtime::parent));
}
// The list is a snapshot: later changes to the hierarchy don't alter it, though handles in it may
// become invalid.
std::vector<Object> Object::children() const {
  std::vector<Object> out;
  for (ObjectId child : ask(*this, &Runtime::children)) out.emplace_back(rt_, child);
  return out;
}

// These four accessors check nothing; the returned handle tests false if the object lacks the
// component.
TextLabel Object::text() const {
  return TextLabel(*this);
}
AudioSource Object::audio() const {
  return AudioSource(*this);
}
Animator Object::animator() const {
  return Animator(*this);
}
RigidBody Object::rigidBody() const {
  return RigidBody(*this);
}

// kindOf<T>() stays null until Registry::add<T> has run, so asking for an unregistered kind gives
// null without reaching the runtime.
Behaviour* Object::behaviourOfKind(const BehaviourKind* kind) const {
  return kind ? ask(*this, &Runtime::behaviour, kind) : nullptr;
}

bool ComponentHandle::valid() const {
  // The order matters: owner_.valid() is false for a null runtime, which keeps rt() from being
  // dereferenced then.
  return owner_.valid() && rt()->hasComponent(owner_.id(), kind_);
}

void TextLabel::setText(const std::string& text) const {
  tell(owner_, &Runtime::setText, text);
}
std::string TextLabel::text() const {
  return ask(owner_, &Runtime::text);
}

void AudioSource::play() const {
  tell(owner_, &Runtime::playAudio);
}
void AudioSource::stop() const {
  tell(owner_, &Runtime::stopAudio);
}
bool AudioSource::isPlaying() const {
  return ask(owner_, &Runtime::audioPlaying);
}

void Animator::setTrigger(const std::string& name) const {
  tell(owner_, &Runtime::setTrigger, name);
}
void Animator::setBool(const std::string& name, bool value) const {
  tell(owner_, &Runtime::setBool, name, value);
}
bool Animator::getBool(const std::string& name) const {
  return ask(owner_, &Runtime::getBool, name);
}
void Animator::setSpeed(float speed) const {
  tell(owner_, &Runtime::setAnimatorSpeed, speed);
}
// A handle without a runtime reads 0 here, not a normal speed of 1.
float Animator::speed() const {
  return ask(owner_, &Runtime::animatorSpeed);
}

void RigidBody::addForce(Vec3 worldForce) const {
  tell(owner_, &Runtime::addForce, worldForce);
}

// ---- registry

const char* fieldTypeName(FieldType type) {
  // Indexed by FieldType, so the order must match the enum: Bool is 0 and Vec3 is 9, "vector". A
  // new enumerator needs its name at the same position.
  static const char* const names[] = {"bool",        "int",      "float", "string",     "object",
                                      "object list", "animator", "text",  "float list", "vector"};
  return names[static_cast<int>(type)];
}

// The first match wins. The pointer leads into the fields vector, so adding a field afterwards may
// invalidate it.
const FieldInfo* BehaviourKind::field(std::string_view fieldName) const {
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const OpInfo* BehaviourKind::op(std::string_view opName) const {
  for (const OpInfo& o : ops)
    if (o.name == opName) return &o;
  return nullptr;
}

Registry& Registry::global() {
  // Built on the first call, so a registration made during another file's static initialisation
  // still finds it ready.
  static Registry registry;
  return registry;
}

// Kinds are held by unique_ptr, so a returned pointer stays good while more kinds are added.
const BehaviourKind* Registry::find(std::string_view name) const {
  for (const auto& kind : kinds_)
    if (kind->name == name) return kind.get();
  return nullptr;
}

void Registry::processValue(const char* name) {
  for (const std::string& known : processValues_)
    if (known == name) return;
  processValues_.emplace_back(name);
}

// Names are hashed in registration order, so registering the same kinds in another order gives
// another value.
uint64_t Registry::fingerprint() const {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a over every name, each ended by a zero byte
  auto add = [&hash](std::string_view text) {
    // Without the cast, a signed char above 127 would sign-extend and flip the upper bits, making
    // the hash depend on the platform.
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    // XOR with zero changes nothing, so the multiplication alone hashes the end byte. It keeps
    // "ab", "c" apart from "a", "bc".
    hash *= 1099511628211ull;
  };
  for (const auto& kind : kinds_) {
    add(kind->name);
    for (const FieldInfo& field : kind->fields) add(field.name);
    for (const OpInfo& op : kind->ops) add(op.name);
  }
  for (const std::string& value : processValues_) add(value);
  return hash;
}

}  // namespace ll
