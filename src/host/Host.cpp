// Host — the thin forwarding code behind the handles and the behaviour registry.
#include "host/Components.h"
#include "host/Object.h"
#include "host/Registry.h"
#include "host/Runtime.h"

namespace ll {

// ---- Object

// A handle no scene reference filled (a faulty scene) reads as an empty, inactive object.
namespace {
const std::string kNoText;
}

bool Object::valid() const {
  return rt_ && rt_->alive(id_);
}
const std::string& Object::name() const {
  if (!rt_) return kNoText;
  return rt_->name(id_);
}
const std::string& Object::tag() const {
  if (!rt_) return kNoText;
  return rt_->tag(id_);
}
bool Object::activeSelf() const {
  if (!rt_) return false;
  return rt_->activeSelf(id_);
}
bool Object::activeInHierarchy() const {
  if (!rt_) return false;
  return rt_->activeInHierarchy(id_);
}
void Object::setActive(bool on) const {
  if (!rt_) return;
  rt_->setActive(id_, on);
}
Vec3 Object::position() const {
  if (!rt_) return {};
  return rt_->position(id_);
}
void Object::setPosition(Vec3 world) const {
  if (!rt_) return;
  rt_->setPosition(id_, world);
}
Vec3 Object::localPosition() const {
  if (!rt_) return {};
  return rt_->localPosition(id_);
}
void Object::setLocalPosition(Vec3 local) const {
  if (!rt_) return;
  rt_->setLocalPosition(id_, local);
}
Vec3 Object::eulerAngles() const {
  if (!rt_) return {};
  return rt_->eulerAngles(id_);
}
void Object::setEulerAngles(Vec3 degrees) const {
  if (!rt_) return;
  rt_->setEulerAngles(id_, degrees);
}
void Object::translate(Vec3 worldDelta) const {
  if (!rt_) return;
  rt_->translate(id_, worldDelta);
}
void Object::translateSelf(Vec3 localDelta) const {
  if (!rt_) return;
  rt_->translateSelf(id_, localDelta);
}
void Object::rotateSelf(Vec3 degrees) const {
  if (!rt_) return;
  rt_->rotateSelf(id_, degrees);
}
Object Object::parent() const {
  if (!rt_) return {};
  return Object(rt_, rt_->parent(id_));
}

std::vector<Object> Object::children() const {
  std::vector<Object> out;
  if (!rt_) return out;
  for (ObjectId child : rt_->children(id_)) out.emplace_back(rt_, child);
  return out;
}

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

Behaviour* Object::behaviourOfKind(const BehaviourKind* kind) const {
  return rt_ && kind ? rt_->behaviour(id_, kind) : nullptr;
}

// ---- components

bool ComponentHandle::valid() const {
  return owner_.valid() && rt()->hasComponent(owner_.id(), kind_);
}

void TextLabel::setText(const std::string& text) const {
  if (rt()) rt()->setText(owner_.id(), text);
}
std::string TextLabel::text() const {
  return rt() ? rt()->text(owner_.id()) : std::string();
}

void AudioSource::play() const {
  if (rt()) rt()->playAudio(owner_.id());
}
void AudioSource::stop() const {
  if (rt()) rt()->stopAudio(owner_.id());
}
bool AudioSource::isPlaying() const {
  return rt() && rt()->audioPlaying(owner_.id());
}

void Animator::setTrigger(const std::string& name) const {
  if (rt()) rt()->setTrigger(owner_.id(), name);
}
void Animator::setBool(const std::string& name, bool value) const {
  if (rt()) rt()->setBool(owner_.id(), name, value);
}
bool Animator::getBool(const std::string& name) const {
  return rt() && rt()->getBool(owner_.id(), name);
}
void Animator::setSpeed(float speed) const {
  if (rt()) rt()->setAnimatorSpeed(owner_.id(), speed);
}
float Animator::speed() const {
  return rt() ? rt()->animatorSpeed(owner_.id()) : 0.0f;
}

void RigidBody::addForce(Vec3 worldForce) const {
  if (rt()) rt()->addForce(owner_.id(), worldForce);
}

// ---- registry

const char* fieldTypeName(FieldType type) {
  static const char* const names[] = {"bool",        "int",      "float", "string",     "object",
                                      "object list", "animator", "text",  "float list", "vector"};
  return names[static_cast<int>(type)];
}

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
  static Registry registry;
  return registry;
}

const BehaviourKind* Registry::find(std::string_view name) const {
  for (const auto& kind : kinds_)
    if (kind->name == name) return kind.get();
  return nullptr;
}

void Registry::processValue(const char* name, int32_t* value) {
  for (ProcessValue& known : processValues_)
    if (known.name == name) {
      known.value = value;
      return;
    }
  processValues_.push_back({name, value});
}

uint64_t Registry::fingerprint() const {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a over every name, each ended by a zero byte
  auto add = [&hash](std::string_view text) {
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    hash *= 1099511628211ull;
  };
  for (const auto& kind : kinds_) {
    add(kind->name);
    for (const FieldInfo& field : kind->fields) add(field.name);
    for (const OpInfo& op : kind->ops) add(op.name);
  }
  for (const ProcessValue& value : processValues_) add(value.name);
  return hash;
}

}  // namespace ll
