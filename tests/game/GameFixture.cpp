// GameFixture — the game's behaviours on a small scene written by the test, in a full headless host,
// with handy reads of its objects.
#include "GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "game/GameBehaviours.h"
#include "host/Registry.h"
#include "support/TestSupport.h"

namespace ll::test {

// Runs while runner_ is still being built, so it is static and uses no member. The behaviours are
// registered here, ahead of any load that looks up their types.
HeadlessDesc GameFixture::describe(const std::string& sceneJson) {
  registerGameBehaviours();
  const std::string dir = tempDir("game");
  HeadlessDesc desc;
  desc.scenePath = dir + "/Fixture.json";
  desc.prefsPath = dir + "/prefs";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // runner can read it.
  std::ofstream(desc.scenePath) << sceneJson;
  return desc;
}

GameFixture::GameFixture(const std::string& sceneJson) : runner_(describe(sceneJson)) {}

// Takes the description as given: this path skips describe(), so it writes no scene file and
// registers no behaviours.
GameFixture::GameFixture(HeadlessDesc desc) : runner_(std::move(desc)) {}

void GameFixture::load() {
  SceneLoadResult result = runner_.load();
  if (!result.ok) stop(result.message());
}

void GameFixture::start() {
  load();
  runner_.frames(1);
}

// Names need not be unique: the first match in world order wins, which may be a template. Use
// inPlay() for spawned copies.
Object GameFixture::object(const std::string& name) {
  for (ObjectId id : engine().world().objectsInOrder())
    if (engine().world().node(id).name == name) return Object(&engine(), id);
  return {};
}

const Node& GameFixture::animated(const std::string& name) {
  const Node& n = engine().world().node(object(name).id());
  if (!n.animator) stop(name + " has no animator");
  return n;
}

std::string GameFixture::state(const std::string& name) {
  return Animation::stateName(*animated(name).animator, engine().assets());
}

bool GameFixture::triggerPending(const std::string& name, const std::string& trigger) {
  const auto& pending = animated(name).animator->pendingTriggers;
  return std::find(pending.begin(), pending.end(), trigger) != pending.end();
}

std::vector<Object> GameFixture::inPlay(const std::string& name) {
  std::vector<Object> out;
  const World& world = engine().world();
  for (ObjectId id : world.objectsInOrder()) {
    const Node& n = world.node(id);
    // The template shares its copies' name and a removed object can still be listed, so both are
    // filtered out here.
    if (n.name == name && !n.isTemplate && !n.removing && n.parent.none()) out.emplace_back(&engine(), id);
  }
  return out;
}

// Bypasses physics, so neither object needs a collider. Only the behaviours of the first object
// hear it; a test wanting both sides calls it twice with the names swapped.
void GameFixture::touch(const std::string& a, const std::string& b) {
  Object self = object(a), other = object(b);
  for (BehaviourId id : engine().world().node(self.id()).behaviours)
    engine().world().behaviour(id)->onContact(other);
}

void GameFixture::press(const std::string& name) {
  engine().press(object(name).id());
}

void GameFixture::call(const std::string& objectName, const std::string& kind, const std::string& op) {
  const BehaviourKind* k = Registry::global().find(kind);
  if (!engine().callOperation(object(objectName).id(), k, op))
    stop("no " + kind + "." + op + " on " + objectName);
}

// Thrown from a helper that returns a reference: the test framework reports it as the test's failure.
void GameFixture::stop(const std::string& why) {
  throw std::runtime_error(why);
}

std::vector<std::string> GameFixture::takeSounds() {
  const HeadlessRunner::Sounds sounds = runner_.takeSounds();
  std::vector<std::string> out;
  // Stops go first whatever the real order was, so only the order within each group carries
  // meaning.
  for (const std::string& name : sounds.stopped) out.push_back("stop:" + name);
  for (const std::string& name : sounds.played) out.push_back("play:" + name);
  return out;
}

bool GameFixture::logged(const std::string& line) {
  // Taking the log empties it, so the lines are kept in seen_ and a later query can still find
  // them. Lines already taken through log() are not seen here. The match is on the whole line.
  for (std::string& l : runner_.takeLog()) seen_.push_back(std::move(l));
  return std::find(seen_.begin(), seen_.end(), line) != seen_.end();
}

}  // namespace ll::test
