// EngineHarness — an engine on a scene written by the test, with in-memory services and a recorder.
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TestSupport.h"

namespace ll::test {

// A key that was never set reads as 0, or as the empty string in getString. Looking it up with
// find leaves the map unchanged, which operator[] would not.
int32_t MemoryPrefs::getInt(const std::string& key) const {
  auto it = ints_.find(key);
  return it == ints_.end() ? 0 : it->second;
}

std::string MemoryPrefs::getString(const std::string& key) const {
  auto it = strings_.find(key);
  return it == strings_.end() ? std::string() : it->second;
}

std::vector<std::string>& journal() {
  static std::vector<std::string> lines;
  return lines;
}

EngineHarness::EngineHarness(const std::string& sceneJson) {
  // The journal is one list for the whole process, so without this the lines of an earlier harness
  // would still be in it.
  journal().clear();
  std::string path = tempDir("engine") + "/Fixture.json";
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before loadFile opens it.
  std::ofstream(path) << sceneJson;
  EngineDesc desc;
  desc.prefs = &prefs_;
  desc.ads = &ads_;
  desc.services = &services_;
  desc.audio = &audio;
  desc.log = [this](const std::string& line) { lines.push_back(line); };
  engine_ = std::make_unique<Engine>(desc);
  SceneLoadResult result = engine_->loadFile(path);
  // A failed load marks the test as failed but does not end it.
  EXPECT_TRUE(result.ok) << result.message();
}

void EngineHarness::frames(int count) {
  for (int i = 0; i < count; ++i) engine_->frame();
}

ObjectId EngineHarness::any(const std::string& name) const {
  for (ObjectId id : engine_->world().objectsInOrder())
    if (engine_->world().node(id).name == name) return id;
  return {};
}

}  // namespace ll::test
