// GameFixture — the game's behaviours on a small scene written by the test, in a full headless host.
#include "GameFixture.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "game/GameBehaviours.h"
#include "support/TestSupport.h"

namespace ll::test {

HeadlessDesc GameFixture::describe(const std::string& sceneJson) {
  registerGameBehaviours();
  const std::string dir = tempDir("game");
  HeadlessDesc desc;
  desc.scenePath = dir + "/Fixture.json";
  desc.prefsPath = dir + "/prefs";
  std::ofstream(desc.scenePath) << sceneJson;
  return desc;
}

GameFixture::GameFixture(const std::string& sceneJson) : host_(describe(sceneJson)) {}

GameFixture::GameFixture(HeadlessDesc desc) : host_(std::move(desc)) {}

void GameFixture::start() {
  SceneLoadResult result = host_.load();
  ASSERT_TRUE(result.ok) << result.message();
  host_.frames(1);
}

Object GameFixture::object(const std::string& name) {
  for (ObjectId id : engine().world().objectsInOrder())
    if (engine().world().node(id).name == name) return Object(&engine(), id);
  ADD_FAILURE() << "no object " << name;
  return {};
}

void GameFixture::touch(const std::string& a, const std::string& b) {
  Object self = object(a), other = object(b);
  for (BehaviourId id : engine().world().node(self.id()).behaviours)
    engine().world().behaviour(id)->onContact(other);
}

void GameFixture::press(const std::string& name) {
  engine().press(object(name).id());
}

// Thrown from a helper that returns a reference: the test framework reports it as the test's failure.
void GameFixture::stop(const std::string& why) {
  throw std::runtime_error(why);
}

bool GameFixture::logged(const std::string& line) {
  for (std::string& l : host_.takeLog()) seen_.push_back(std::move(l));
  return std::find(seen_.begin(), seen_.end(), line) != seen_.end();
}

}  // namespace ll::test
