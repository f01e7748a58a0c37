// Object — a checked handle to a scene object, as behaviours see it.
#pragma once
#include <string>
#include <vector>

#include "host/Ids.h"
#include "host/Vec3.h"

namespace ll {

class Runtime;
class Behaviour;
class BehaviourKind;
class TextLabel;
class AudioSource;
class Animator;
class RigidBody;

template <class T>
const BehaviourKind*& kindOf();

class Object {
 public:
  Object() = default;
  Object(Runtime* rt, ObjectId id) : rt_(rt), id_(id) {}

  // A handle is valid while the object it names exists; a removed object keeps its handle invalid.
  bool valid() const;
  explicit operator bool() const { return valid(); }
  ObjectId id() const { return id_; }
  Runtime* runtime() const { return rt_; }
  friend bool operator==(const Object& a, const Object& b) { return a.id_ == b.id_; }

  const std::string& name() const;
  const std::string& tag() const;
  bool activeSelf() const;
  bool activeInHierarchy() const;
  void setActive(bool on) const;

  Vec3 position() const;  // world
  void setPosition(Vec3 world) const;
  Vec3 localPosition() const;
  void setLocalPosition(Vec3 local) const;
  Vec3 eulerAngles() const;  // world rotation, degrees, applied z then x then y
  void setEulerAngles(Vec3 degrees) const;
  void translate(Vec3 worldDelta) const;
  void rotateSelf(Vec3 degrees) const;  // about the object's own axes
  void translateSelf(Vec3 localDelta) const;

  Object parent() const;
  std::vector<Object> children() const;

  TextLabel text() const;
  AudioSource audio() const;
  Animator animator() const;
  RigidBody rigidBody() const;

  // The behaviour of kind T on this object, or null.
  template <class T>
  T* behaviour() const {
    return static_cast<T*>(behaviourOfKind(kindOf<T>()));
  }
  Behaviour* behaviourOfKind(const BehaviourKind* kind) const;

 private:
  Runtime* rt_ = nullptr;
  ObjectId id_;
};

}  // namespace ll
