// MemoryPrefs — a preference store held in memory only.
#include "engine/replay/MemoryPrefs.h"

#include <utility>

namespace ll {

// A key written with the other type reads as never written, as the store on disk does.
int32_t MemoryPrefs::getInt(const std::string& key) const {
  auto it = values_.find(key);
  const int32_t* value = it == values_.end() ? nullptr : std::get_if<int32_t>(&it->second);
  return value ? *value : 0;
}

std::string MemoryPrefs::getString(const std::string& key) const {
  auto it = values_.find(key);
  const std::string* value = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return value ? *value : std::string();
}

void MemoryPrefs::set(const std::string& key, PrefValue value) {
  auto [it, fresh] = values_.try_emplace(key, value);
  if (!fresh && it->second == value) return;
  it->second = std::move(value);
  ++revision_;
}

}  // namespace ll
