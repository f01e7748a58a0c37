// Prefs — the persistent preference store: 32-bit ints and strings by key; missing reads 0 or "".
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace ll {

class Prefs {
 public:
  virtual ~Prefs() = default;
  virtual int32_t getInt(const std::string& key) const = 0;
  virtual void setInt(const std::string& key, int32_t value) = 0;
  virtual std::string getString(const std::string& key) const = 0;
  virtual void setString(const std::string& key, const std::string& value) = 0;
  // Moves on whenever a stored value changes, so a reader that follows the store every frame can tell
  // when there is nothing new to read.
  virtual uint64_t revision() const = 0;
  // Runs `changes`, whose writes then reach the disk together or not at all: a purchase's item and its
  // price, a reward and its count. Inside, every write is visible at once, as anywhere else.
  virtual void together(const std::function<void()>& changes) { changes(); }
};

}  // namespace ll
