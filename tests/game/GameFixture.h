// GameFixture — the game's behaviours on a small scene written by the test, in a full headless host.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/Object.h"
#include "platform/headless/HeadlessHost.h"

namespace ll::test {

class GameFixture {
 public:
  // Writes the scene; nothing runs until start(), so a test can fill the store first.
  explicit GameFixture(const std::string& sceneJson);
  // The same on a scene file of the repository's own, as the description names it.
  explicit GameFixture(HeadlessDesc desc);

  void start();  // loads the scene and runs its first frame
  void frames(int count) { host_.frames(count); }
  HeadlessHost& host() { return host_; }
  Engine& engine() { return host_.engine(); }
  PrefStore& prefs() { return host_.prefs(); }

  // The first object with that name, active or not.
  Object object(const std::string& name);
  // The behaviour of kind T on that object. Without one the test stops there, failed (a typo in a
  // name must not take the whole test binary down).
  template <class T>
  T& get(const std::string& name) {
    T* b = object(name).behaviour<T>();
    if (!b) stop(name + " lacks the behaviour");
    return *b;
  }
  // Every behaviour on `a` hears that a contact with `b` began, as the physics step reports it.
  void touch(const std::string& a, const std::string& b);
  void press(const std::string& name);
  std::vector<std::string> log() { return host_.takeLog(); }
  bool logged(const std::string& line);

 private:
  [[noreturn]] static void stop(const std::string& why);
  static HeadlessDesc describe(const std::string& sceneJson);
  HeadlessHost host_;
  std::vector<std::string> seen_;
};

}  // namespace ll::test
