// Behaviour — the base of every game behaviour: host callbacks and the services a behaviour reaches.
#pragma once
#include <cstddef>
#include <string>

#include "host/BehaviourPool.h"
#include "host/Components.h"
#include "host/Ids.h"
#include "host/Object.h"
#include "host/Runtime.h"

namespace ll {

class Prefs;

class Behaviour {
 public:
  virtual ~Behaviour() = default;

  // Spawns and removals make and free behaviours all through play; their memory is recycled.
  static void* operator new(std::size_t size) { return BehaviourPool::take(size); }
  static void operator delete(void* block, std::size_t size) noexcept { BehaviourPool::give(block, size); }

  // ---- host callbacks; a behaviour overrides the ones it needs
  virtual void onCreate() {}  // when its object is first active in the hierarchy, or when spawned
  virtual void onStart() {}   // once, before its first frame
  virtual void onFrame() {}
  virtual void onStep() {}  // each fixed physics step
  virtual void onContact(Object /*other*/) {}
  virtual void onTriggerEnter(Object /*other*/) {}
  virtual void onTriggerExit(Object /*other*/) {}
  virtual void onTap() {}

  Object object() const { return Object(rt_, object_); }
  BehaviourId id() const { return id_; }
  const BehaviourKind* kind() const { return kind_; }
  Runtime& rt() const { return *rt_; }

  // The host ties a behaviour to its object when it attaches it; copies are tied afresh.
  void attachToHost(Runtime* rt, ObjectId object, BehaviourId id, const BehaviourKind* kind) {
    rt_ = rt;
    object_ = object;
    id_ = id;
    kind_ = kind;
  }

 protected:
  Object find(const std::string& name) const { return Object(rt_, rt_->find(name)); }
  Prefs& prefs() const { return rt_->prefs(); }
  void log(const std::string& line) const { rt_->log(line); }
  void invoke(const std::string& operation, float delay) const { rt_->invoke(id_, operation, delay); }
  void startRoutine(RoutineStep step) const { rt_->startRoutine(id_, std::move(step)); }
  Object spawn(Object templ, Vec3 position, Vec3 eulerDegrees) const {
    return Object(rt_, rt_->spawn(templ.id(), position, eulerDegrees));
  }
  void remove(Object target) const { rt_->remove(target.id()); }

 private:
  Runtime* rt_ = nullptr;
  ObjectId object_;
  BehaviourId id_;
  const BehaviourKind* kind_ = nullptr;
};

}  // namespace ll
