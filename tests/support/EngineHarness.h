// EngineHarness — an engine on a scene written by the test, with in-memory services and a recorder.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioSink.h"
#include "engine/Engine.h"
#include "host/AdClient.h"
#include "host/GameServices.h"
#include "host/Prefs.h"
#include "platform/standin/OfflineAds.h"
#include "platform/standin/OfflineServices.h"

namespace ll::test {

class MemoryPrefs : public Prefs {
 public:
  int32_t getInt(const std::string& key) const override;
  void setInt(const std::string& key, int32_t value) override {
    ints_[key] = value;
    ++revision_;
  }
  std::string getString(const std::string& key) const override;
  void setString(const std::string& key, const std::string& value) override {
    strings_[key] = value;
    ++revision_;
  }
  uint64_t revision() const override { return revision_; }

 private:
  uint64_t revision_ = 0;
  std::map<std::string, int32_t> ints_;
  std::map<std::string, std::string> strings_;
};

// Every play and stop of an audio source, as "play:Name" and "stop:Name", in order.
class AudioLog : public AudioSink {
 public:
  void play(ObjectId, const std::string& objectName, const AudioData&) override {
    lines.push_back("play:" + objectName);
  }
  void stop(ObjectId, const std::string& objectName) override { lines.push_back("stop:" + objectName); }
  std::vector<std::string> lines;
};

// What the fixture behaviours saw, in order: "create:Name", "start:Name", "contact:Name<Other", ...
std::vector<std::string>& journal();

class EngineHarness {
 public:
  // Writes the scene JSON to a temporary file and loads it; a failed load fails the test. The behaviour
  // kinds the scene names must be registered before.
  explicit EngineHarness(const std::string& sceneJson);

  Engine& engine() { return *engine_; }
  MemoryPrefs& prefs() { return prefs_; }
  void frames(int count);
  ObjectId find(const std::string& name) const { return engine_->find(name); }
  // Any object, active or not, by its name.
  ObjectId any(const std::string& name) const;
  std::vector<std::string> lines;  // the log
  AudioLog audio;

 private:
  MemoryPrefs prefs_;
  OfflineAds ads_;  // engine tests need no advertising or services
  OfflineServices services_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace ll::test
