// GameScene — the shipped Game scene in a headless host, driven with the console's commands.
#pragma once
#include <string>

#include "GameFixture.h"
#include "app/Console.h"
#include "host/Object.h"
#include "platform/headless/HeadlessRunner.h"

namespace ll::test {

class GameScene : public GameFixture {
 public:
  // A fresh process on the store at `prefsPath`; nothing loads until start(), so a test can write the
  // store's file first.
  explicit GameScene(const std::string& prefsPath);

  // Runs one console command; a refused command fails the test and returns its error reply.
  Json run(const std::string& command);
  // A console PATH, as the scenarios write it (a path or a bare name), rather than the first of a name.
  Object object(const std::string& path);
  bool shown(const std::string& path) { return engine().activeInHierarchy(object(path).id()); }
  // How many shown objects carry the name, templates and objects on their way out not counted.
  int inPlay(const std::string& name);
  // A copy of a template where a spawner would put it, facing down the lanes as the spawners turn it.
  Object spawn(const std::string& templatePath, Vec3 position, Vec3 rotation);

 private:
  static HeadlessDesc describe(const std::string& prefsPath);
  Console console_;
};

}  // namespace ll::test
