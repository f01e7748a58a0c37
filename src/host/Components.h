// Components — handles to the host components a behaviour drives: text, audio, animator, rigid body.
#pragma once
#include <string>

#include "host/Object.h"

namespace ll {

enum class ComponentKind { Text, Audio, Animator, RigidBody };

// A component handle names the object that carries the component. Driving a handle whose object lacks
// the component does nothing, so a faulty scene degrades instead of crashing.
class ComponentHandle {
 public:
  ComponentHandle() = default;
  ComponentHandle(Object owner, ComponentKind kind) : owner_(owner), kind_(kind) {}
  Object object() const { return owner_; }
  bool valid() const;
  explicit operator bool() const { return valid(); }
  friend bool operator==(const ComponentHandle& a, const ComponentHandle& b) { return a.owner_ == b.owner_; }

 protected:
  Runtime* rt() const { return owner_.runtime(); }
  Object owner_;
  ComponentKind kind_ = ComponentKind::Text;
};

class TextLabel : public ComponentHandle {
 public:
  TextLabel() : ComponentHandle({}, ComponentKind::Text) {}
  explicit TextLabel(Object owner) : ComponentHandle(owner, ComponentKind::Text) {}
  void setText(const std::string& text) const;
  std::string text() const;
};

class AudioSource : public ComponentHandle {
 public:
  AudioSource() : ComponentHandle({}, ComponentKind::Audio) {}
  explicit AudioSource(Object owner) : ComponentHandle(owner, ComponentKind::Audio) {}
  void play() const;  // from the beginning
  void stop() const;
  bool isPlaying() const;
};

class Animator : public ComponentHandle {
 public:
  Animator() : ComponentHandle({}, ComponentKind::Animator) {}
  explicit Animator(Object owner) : ComponentHandle(owner, ComponentKind::Animator) {}
  void setTrigger(const std::string& name) const;
  void setBool(const std::string& name, bool value) const;
  bool getBool(const std::string& name) const;
  void setSpeed(float speed) const;
  float speed() const;
};

class RigidBody : public ComponentHandle {
 public:
  RigidBody() : ComponentHandle({}, ComponentKind::RigidBody) {}
  explicit RigidBody(Object owner) : ComponentHandle(owner, ComponentKind::RigidBody) {}
  void addForce(Vec3 worldForce) const;  // acts during the next physics step only
};

}  // namespace ll
