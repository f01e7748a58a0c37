// GameScene — the shipped Game scene in a headless host, driven with the console's commands.
#include "GameScene.h"

#include <gtest/gtest.h>

#include "app/ObjectPath.h"
#include "game/GameBehaviours.h"
#include "support/TestSupport.h"

namespace ll::test {

// Drives the shipped scene through console commands and object paths, turning a refused command or
// an unresolved path into a recorded failure that lets the test go on. The behaviours are
// registered while the base class's argument is built, and the console is then made on the
// finished host. spawn() finds its template through object(), whereas inPlay() walks the world's
// nodes itself.
HeadlessDesc GameScene::describe(const std::string& prefsPath) {
  registerGameBehaviours();
  HeadlessDesc desc;
  desc.scenePath = sourcePath("data/scenes/Game.json");
  desc.prefsPath = prefsPath;
  return desc;
}

GameScene::GameScene(const std::string& prefsPath) : GameFixture(describe(prefsPath)), console_(host()) {}

Json GameScene::run(const std::string& command) {
  Json reply = console_.execute(command);
  EXPECT_TRUE(reply.value("ok", false)) << command << ": " << replyLine(reply);
  return reply;
}

Object GameScene::object(const std::string& path) {
  try {
    // A path that does not resolve throws; the caller then gets an empty Object beside the
    // failure.
    return Object(&engine(), ObjectPath(engine()).resolve(path));
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
    return {};
  }
}

int GameScene::inPlay(const std::string& name) {
  const World& world = engine().world();
  int count = 0;
  for (ObjectId id : world.objectsInOrder()) {
    const Node& node = world.node(id);
    if (node.name == name && node.activeInHierarchy && !node.removing) ++count;
  }
  return count;
}

Object GameScene::spawn(const std::string& templatePath, Vec3 position, Vec3 rotation) {
  return Object(&engine(), engine().spawn(object(templatePath).id(), position, rotation));
}

}  // namespace ll::test
