// GameFixture — the game's behaviours on a small scene written by the test, in a full headless host,
// with handy reads of its objects.
#pragma once
#include <string>
#include <vector>

#include "host/Object.h"
#include "platform/headless/HeadlessRunner.h"

namespace ll::test {

// Scene pieces the fixtures share: the one sound every audio source plays, and such a source.
inline const char* const kSounds = R"("sounds":{"blip":{"voices":[{"wave":"sine","length":0.1}]}})";
inline std::string audioSource(const std::string& name) {
  return R"({"name":")" + name + R"(","audio":{"sound":"blip"}})";
}

class GameFixture {
 public:
  // Writes the scene; nothing runs until load() or start(), so a test can fill the store first.
  explicit GameFixture(const std::string& sceneJson);
  // The same on a scene file of the repository's own, as the description names it.
  explicit GameFixture(HeadlessDesc desc);

  void load();   // loads the scene; a failed load stops the test
  void start();  // loads the scene and runs its first frame
  void frames(int count) { runner_.frames(count); }
  // Frames of 1/60 s until this much more game time has passed (at time scale 1).
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  HeadlessRunner& host() { return runner_; }
  Engine& engine() { return runner_.engine(); }
  PrefStore& prefs() { return runner_.prefs(); }

  // The first object with that name, shown or not, templates included; an empty handle when none is.
  Object object(const std::string& name);
  bool shown(const std::string& name) { return object(name).activeSelf(); }
  Vec3 position(const std::string& name) { return object(name).position(); }
  // The behaviour of kind T on that object. Without one the test stops there, failed (a typo in a
  // name must not take the whole test binary down).
  template <class T>
  T& get(const std::string& name) {
    T* b = object(name).behaviour<T>();
    if (!b) stop(name + " lacks the behaviour");
    return *b;
  }
  // The current state of the object's animator, and whether a trigger waits for its next advance.
  std::string state(const std::string& name);
  bool triggerPending(const std::string& name, const std::string& trigger);
  // The objects in play with this name: top-level, not templates, not being removed. Spawned copies
  // carry their template's name.
  std::vector<Object> inPlay(const std::string& name);

  // Every behaviour on `a` hears that a contact with `b` began, as the physics step reports it.
  void touch(const std::string& a, const std::string& b);
  // Presses the screen button of this name.
  void press(const std::string& name);
  // Calls an operation of a behaviour kind on an object, as a button or an animation event would.
  void call(const std::string& objectName, const std::string& kind, const std::string& op);

  std::vector<std::string> log() { return runner_.takeLog(); }
  bool logged(const std::string& line);
  // Sounds stopped and played since the last take, as "stop:Name" lines, then "play:Name" lines.
  std::vector<std::string> takeSounds();

 private:
  [[noreturn]] static void stop(const std::string& why);
  static HeadlessDesc describe(const std::string& sceneJson);
  const Node& animated(const std::string& name);
  HeadlessRunner runner_;
  std::vector<std::string> seen_;
};

}  // namespace ll::test
