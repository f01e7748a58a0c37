// GameHarness — an engine on a small game scene written by the test, with handy reads of its objects.
#include "GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "game/GameBehaviours.h"

namespace ll::test {

namespace {

// Every game test's scene may use the game's behaviours.
class GameKinds : public ::testing::Environment {
 public:
  // The framework runs this once before the first test, so the kinds are registered by the time a
  // test builds its scene.
  void SetUp() override { registerGameBehaviours(); }
};

// Initialising this variable is what registers the environment, before main() starts the tests.
// The framework takes ownership of the pointer, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const kGameKinds =
    ::testing::AddGlobalTestEnvironment(new GameKinds);

}  // namespace

void GameHarness::call(const std::string& objectName, const std::string& kind, const std::string& op) {
  const BehaviourKind* k = Registry::global().find(kind);
  // A false result becomes an exception naming the kind, the operation and the object, so a
  // misspelt name cannot pass as a call that had no effect.
  if (!engine().callOperation(any(objectName), k, op)) fail("no " + kind + "." + op + " on " + objectName);
}

std::string GameHarness::state(const std::string& name) {
  const Node& n = engine().world().node(any(name));
  if (!n.animator) fail(name + " has no animator");
  return Animation::stateName(*n.animator, engine().assets());
}

bool GameHarness::triggerPending(const std::string& name, const std::string& trigger) {
  const Node& n = engine().world().node(any(name));
  if (!n.animator) fail(name + " has no animator");
  const auto& pending = n.animator->pendingTriggers;
  return std::find(pending.begin(), pending.end(), trigger) != pending.end();
}

std::vector<Object> GameHarness::inPlay(const std::string& name) {
  std::vector<Object> out;
  const World& world = engine().world();
  for (ObjectId id : world.objectsInOrder()) {
    const Node& n = world.node(id);
    // A child of the same name is left out, because only objects without a parent count.
    if (n.name == name && !n.isTemplate && !n.removing && n.parent.none()) out.emplace_back(&engine(), id);
  }
  return out;
}

std::vector<std::string> GameHarness::takeSounds() {
  std::vector<std::string> out;
  // Swapping with an empty vector hands over the recorded lines in their order and leaves none for
  // the next take.
  out.swap(audio.lines);
  return out;
}

void GameHarness::fail(const std::string& what) {
  throw std::runtime_error(what);
}

}  // namespace ll::test
