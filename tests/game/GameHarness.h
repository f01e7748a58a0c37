// GameHarness — an engine on a small game scene written by the test, with handy reads of its objects.
#pragma once
#include <string>
#include <vector>

#include "host/Object.h"
#include "host/Registry.h"
#include "support/EngineHarness.h"

namespace ll::test {

// Scene pieces the fixtures share: the one sound every audio source plays, and such a source.
inline const char* const kSounds = R"("sounds":{"blip":{"voices":[{"wave":"sine","length":0.1}]}})";
inline std::string audioSource(const std::string& name) {
  return R"({"name":")" + name + R"(","audio":{"sound":"blip"}})";
}

class GameHarness : public EngineHarness {
 public:
  using EngineHarness::EngineHarness;

  // The first object with this name, shown or not, templates included.
  Object object(const std::string& name) { return Object(&engine(), any(name)); }
  bool shown(const std::string& name) { return object(name).activeSelf(); }
  Vec3 position(const std::string& name) { return object(name).position(); }
  // The behaviour of kind T on the first object with this name; throws when there is none.
  template <class T>
  T& on(const std::string& name) {
    T* behaviour = object(name).behaviour<T>();
    if (!behaviour) fail("no such behaviour on " + name);
    return *behaviour;
  }
  // The current state of the object's animator, and whether a trigger waits for its next advance.
  std::string state(const std::string& name);
  bool triggerPending(const std::string& name, const std::string& trigger);
  // Presses the screen button of this name.
  void press(const std::string& button) { engine().press(any(button)); }
  // Calls an operation of a behaviour kind on an object, as a button or an animation event would.
  void call(const std::string& objectName, const std::string& kind, const std::string& op);
  // Frames of 1/60 s until this much more game time has passed (at time scale 1).
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  // The objects in play with this name: top-level, not templates, not being removed. Spawned copies
  // carry their template's name.
  std::vector<Object> inPlay(const std::string& name);
  // Sounds played or stopped since the last take, as "play:Name" and "stop:Name".
  std::vector<std::string> takeSounds();

 private:
  [[noreturn]] static void fail(const std::string& what);
};

}  // namespace ll::test
