// MemoryPrefs — a preference store held in memory only: what a replay plays on, so that watching a game
// again changes no stored value of the player's.
#pragma once
#include <cstdint>
#include <string>

#include "engine/save/PrefCodec.h"
#include "host/Prefs.h"

namespace ll {

class MemoryPrefs final : public Prefs {
 public:
  explicit MemoryPrefs(PrefValues values = {}) : values_(std::move(values)) {}

  int32_t getInt(const std::string& key) const override;
  void setInt(const std::string& key, int32_t value) override { set(key, value); }
  std::string getString(const std::string& key) const override;
  void setString(const std::string& key, const std::string& value) override { set(key, value); }
  uint64_t revision() const override { return revision_; }
  const PrefValues& values() const { return values_; }

 private:
  void set(const std::string& key, PrefValue value);
  PrefValues values_;
  uint64_t revision_ = 0;
};

}  // namespace ll
