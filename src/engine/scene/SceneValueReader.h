// SceneValueReader — strict reading of scene-file values into engine types; each fault keeps its place.
// place.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/SceneData.h"
#include "engine/scene/SceneJson.h"

namespace ll {

class Registry;

class SceneValueReader {
 public:
  // A broken file can fault on every line; past this many the rest are only counted.
  static constexpr size_t kMaxErrors = 100;

  explicit SceneValueReader(std::vector<std::string>& errors) : errors_(errors) {}

  // Where the faults reported next are: a file, and an object path or an asset path ("clips/FadeIn").
  void at(const std::string& file, const std::string& path);
  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }
  void fail(const std::string& what);
  void failAt(const std::string& file, const std::string& path, const std::string& what);
  // Closes the list: says how many faults were left out.
  void finish();

  // True when `value` is an object; each key not in `allowed` is reported.
  bool keys(const Json& value, const std::string& label, std::initializer_list<std::string_view> allowed);
  // `value` itself must be an object or a list of objects (reported otherwise).
  bool isObject(const Json& value, const std::string& label);
  bool isList(const Json& value, const std::string& label);

  bool read(const Json& value, const std::string& label, bool& out);
  bool read(const Json& value, const std::string& label, int32_t& out);
  bool read(const Json& value, const std::string& label, float& out);
  bool read(const Json& value, const std::string& label, std::string& out);
  bool read(const Json& value, const std::string& label, Vec3& out);
  bool read(const Json& value, const std::string& label, Vec2& out);
  bool read(const Json& value, const std::string& label, Color& out);
  bool read(const Json& value, const std::string& label, std::vector<float>& out);
  bool read(const Json& value, const std::string& label, std::vector<std::string>& out);

  // Reads object[key] when it is there, labelled "<prefix><key>"; false when absent or faulty.
  template <class T>
  bool get(const Json& object, std::string_view key, const std::string& prefix, T& out) {
    auto it = object.find(key);
    return it != object.end() && read(*it, prefix + std::string(key), out);
  }
  // A number that must not be negative (times, sizes, gains).
  bool getNonNegative(const Json& object, std::string_view key, const std::string& prefix, float& out);
  bool getRequired(const Json& object, std::string_view key, const std::string& prefix, std::string& out);

  // A string naming one of `options`.
  template <class E>
  bool choice(const Json& object, std::string_view key, const std::string& prefix,
              std::initializer_list<std::pair<std::string_view, E>> options, E& out) {
    auto it = object.find(key);
    std::string name;
    if (it == object.end() || !read(*it, prefix + std::string(key), name)) return false;
    for (const auto& [text, value] : options)
      if (text == name) {
        out = value;
        return true;
      }
    std::string list;
    for (const auto& option : options) list += (list.empty() ? "" : ", ") + quoted(option.first);
    fail(prefix + std::string(key) + ": expects one of " + list + ", got " + describe(*it));
    return false;
  }

  // A binding {"target", "behaviour", "op"}: the kind and operation are checked here; the target, which
  // may name an object not built yet, is handed back (empty when the binding has none).
  bool binding(const Json& value, const std::string& label, const Registry& registry, OpBinding& out,
               std::optional<std::string>& target);

  static std::string describe(const Json& value);
  static std::string quoted(std::string_view text);

 private:
  bool expected(const Json& value, const std::string& label, const char* what);
  bool numbers(const Json& value, const std::string& label, float* out, size_t count, const char* what);

  std::vector<std::string>& errors_;
  std::string file_, path_;
  size_t dropped_ = 0;
};

}  // namespace ll
