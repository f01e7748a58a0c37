// BenchEngine — an engine on a scene a benchmark writes, with offline clients and a store that keeps
// nothing.
#pragma once
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "platform/standin/OfflineAds.h"
#include "platform/standin/OfflineServices.h"

namespace ll::bench {

class NoPrefs : public Prefs {
 public:
  int32_t getInt(const std::string&) const override { return 0; }
  void setInt(const std::string&, int32_t) override {}
  std::string getString(const std::string&) const override { return {}; }
  void setString(const std::string&, const std::string&) override {}
  uint64_t revision() const override { return 0; }
};

class BenchEngine {
 public:
  // Loads the scene; `ok()` says whether it did. The behaviour kinds it names must be registered first.
  explicit BenchEngine(const std::string& sceneJson);
  bool ok() const { return ok_; }
  Engine& engine() { return *engine_; }
  // The first object of this name, templates included.
  ObjectId any(const std::string& name) const;

 private:
  NoPrefs prefs_;
  OfflineAds ads_;
  OfflineServices services_;
  std::unique_ptr<Engine> engine_;
  bool ok_ = false;
};

}  // namespace ll::bench
