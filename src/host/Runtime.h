// Runtime — every host service a behaviour may use; the engine implements it, headless or on screen.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Components.h"
#include "host/Ids.h"
#include "host/Object.h"
#include "host/Vec3.h"

namespace ll {

class AdClient;
class Behaviour;
class BehaviourKind;
class GameServices;
class Prefs;

// One step of a timed routine: returns the seconds of game time to wait before the next step, or
// nothing to end the routine.
using RoutineStep = std::function<std::optional<float>()>;

class Runtime {
 public:
  virtual ~Runtime() = default;

  // ---- objects
  virtual bool alive(ObjectId id) const = 0;
  virtual const std::string& name(ObjectId id) const = 0;
  virtual const std::string& tag(ObjectId id) const = 0;
  virtual bool activeSelf(ObjectId id) const = 0;
  virtual bool activeInHierarchy(ObjectId id) const = 0;
  virtual void setActive(ObjectId id, bool on) = 0;
  virtual Vec3 position(ObjectId id) const = 0;
  virtual void setPosition(ObjectId id, Vec3 world) = 0;
  virtual Vec3 localPosition(ObjectId id) const = 0;
  virtual void setLocalPosition(ObjectId id, Vec3 local) = 0;
  virtual Vec3 eulerAngles(ObjectId id) const = 0;
  virtual void setEulerAngles(ObjectId id, Vec3 degrees) = 0;
  virtual void translate(ObjectId id, Vec3 worldDelta) = 0;
  virtual void translateSelf(ObjectId id, Vec3 localDelta) = 0;
  virtual void rotateSelf(ObjectId id, Vec3 degrees) = 0;
  virtual ObjectId parent(ObjectId id) const = 0;
  virtual std::vector<ObjectId> children(ObjectId id) const = 0;
  virtual Behaviour* behaviour(ObjectId id, const BehaviourKind* kind) const = 0;

  // ---- components
  virtual bool hasComponent(ObjectId id, ComponentKind kind) const = 0;
  virtual void setText(ObjectId id, const std::string& text) = 0;
  virtual std::string text(ObjectId id) const = 0;
  virtual void playAudio(ObjectId id) = 0;
  virtual void stopAudio(ObjectId id) = 0;
  virtual bool audioPlaying(ObjectId id) const = 0;
  virtual void setTrigger(ObjectId id, const std::string& name) = 0;
  virtual void setBool(ObjectId id, const std::string& name, bool value) = 0;
  virtual bool getBool(ObjectId id, const std::string& name) const = 0;
  virtual void setAnimatorSpeed(ObjectId id, float speed) = 0;
  virtual float animatorSpeed(ObjectId id) const = 0;
  virtual void addForce(ObjectId id, Vec3 force) = 0;

  // ---- scene
  // The object active in the hierarchy with this name, or none.
  virtual ObjectId find(const std::string& name) const = 0;
  virtual ObjectId spawn(ObjectId templ, Vec3 position, Vec3 eulerDegrees) = 0;
  virtual void remove(ObjectId id) = 0;  // takes effect at the end of the frame
  virtual void loadScene(const std::string& name) = 0;

  // ---- time, in seconds; frame and step times are scaled by the time scale
  virtual float frameTime() const = 0;
  virtual float stepTime() const = 0;
  virtual float playTime() const = 0;
  virtual float timeScale() const = 0;
  virtual void setTimeScale(float scale) = 0;

  // ---- scheduling on a behaviour, in game time
  virtual void invoke(BehaviourId owner, const std::string& operation, float delay) = 0;
  virtual void startRoutine(BehaviourId owner, RoutineStep step) = 0;

  // ---- random numbers: ints from [a, b), floats from [a, b]
  virtual int randomInt(int a, int b) = 0;
  virtual float randomFloat(float a, float b) = 0;

  // ---- game state that outlives a scene in this engine, declared by name (Registry::processValue); an
  // undeclared name reads 0 and is not kept
  virtual int32_t processValue(std::string_view name) const = 0;
  virtual void setProcessValue(std::string_view name, int32_t value) = 0;

  // ---- services
  virtual Prefs& prefs() = 0;
  virtual void log(const std::string& line) = 0;
  virtual AdClient& ads() = 0;
  virtual GameServices& services() = 0;
};

}  // namespace ll
