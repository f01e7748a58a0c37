// SceneValueReader — strict reading of scene-file values into engine types; each fault keeps its place.
// place.
#include "engine/scene/SceneValueReader.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "host/Registry.h"

namespace ll {

// ---- faults

void SceneValueReader::at(const std::string& file, const std::string& path) {
  // Every later fail() reports against this place, so it must be set again before reading the next
  // object or asset, or faults are blamed on the previous one.
  file_ = file;
  path_ = path;
}

void SceneValueReader::fail(const std::string& what) {
  failAt(file_, path_, what);
}

// Names a place other than the current one without moving it: file_ and path_ stay as at() left
// them.
void SceneValueReader::failAt(const std::string& file, const std::string& path, const std::string& what) {
  // The limit counts whatever the caller's list already holds, since errors_ refers to that list
  // and not to one of the reader's own.
  if (errors_.size() >= kMaxErrors) {
    ++dropped_;
    return;
  }
  errors_.push_back(file + ": " + path + ": " + what);
}

// Call once reading is done. With 103 faults and an initially empty list, it holds 100 fault lines
// plus "(3 more faults not shown)", so it can end one longer than kMaxErrors.
void SceneValueReader::finish() {
  if (dropped_ > 0) {
    // Built piece by piece: g++ 12 at -O2 misreads a "literal" + to_string chain as an overlapping copy.
    std::string line = "(";
    line += std::to_string(dropped_);
    line += " more faults not shown)";
    errors_.push_back(std::move(line));
  }
  // Cleared so that a second call adds no second summary line.
  dropped_ = 0;
}

// Cuts by bytes: a text of exactly 60 is shown whole, one of 61 loses its last byte and gains
// "...".
std::string SceneValueReader::quoted(std::string_view text) {
  constexpr size_t kShown = 60;  // enough to recognise a value, short enough for one line
  std::string shown(text.substr(0, kShown));
  return "\"" + shown + (text.size() > kShown ? "...\"" : "\"");
}

// Lists and objects are only summarised, as their full text could swamp the message; numbers,
// booleans and null are printed as JSON.
std::string SceneValueReader::describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::string:
      return quoted(value.get_ref<const std::string&>());
    case Json::value_t::array:
      return "a list of " + std::to_string(value.size());
    case Json::value_t::object:
      return "an object";
    default:
      return value.dump();
  }
}

// Always returns false, so callers can report and leave in one `return expected(...)` or put it
// after `||`. An empty label stands for the value at the current path itself and adds no
// separator.
bool SceneValueReader::expected(const Json& value, const std::string& label, const char* what) {
  fail((label.empty() ? "" : label + ": ") + "expects " + what + ", got " + describe(value));
  return false;
}

// ---- shapes

bool SceneValueReader::isObject(const Json& value, const std::string& label) {
  return value.is_object() || expected(value, label, "an object");
}

bool SceneValueReader::isList(const Json& value, const std::string& label) {
  return value.is_array() || expected(value, label, "a list");
}

bool SceneValueReader::keys(const Json& value, const std::string& label,
                            std::initializer_list<std::string_view> allowed) {
  if (!isObject(value, label)) return false;
  for (const auto& [key, ignored] : value.items()) {
    bool known = false;
    for (std::string_view name : allowed) known = known || name == key;
    // An unknown key is reported but does not change the result: true means only that the value is
    // an object whose members can be looked up, so reading goes on and finds further faults.
    if (!known) fail((label.empty() ? "" : label + ": ") + "unknown key " + quoted(key));
  }
  return true;
}

// ---- values

bool SceneValueReader::read(const Json& value, const std::string& label, bool& out) {
  if (!value.is_boolean()) return expected(value, label, "true or false");
  out = value.get<bool>();
  return true;
}

bool SceneValueReader::read(const Json& value, const std::string& label, int32_t& out) {
  // The JSON type decides, not the value: 3.0 is stored as a float and is refused.
  if (!value.is_number_integer()) return expected(value, label, "a whole number");
  constexpr auto kMin = std::numeric_limits<int32_t>::min();
  constexpr auto kMax = std::numeric_limits<int32_t>::max();
  // Unsigned values are compared as uint64_t first, because a huge one such as
  // 18446744073709551615 would turn into -1 as int64_t and pass the range test.
  bool fits = value.is_number_unsigned() ? value.get<uint64_t>() <= static_cast<uint64_t>(kMax)
                                         : value.get<int64_t>() >= kMin && value.get<int64_t>() <= kMax;
  if (!fits) {
    fail(label + ": " + value.dump() + " is out of the 32-bit range");
    return false;
  }
  out = static_cast<int32_t>(value.get<int64_t>());
  return true;
}

bool SceneValueReader::read(const Json& value, const std::string& label, float& out) {
  if (!value.is_number()) return expected(value, label, "a number");
  double d = value.get<double>();
  // Checked while still a double: converting a value beyond the float range, such as 1e39, is
  // undefined behaviour.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
    fail(label + ": " + value.dump() + " is too large");
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

bool SceneValueReader::read(const Json& value, const std::string& label, std::string& out) {
  if (!value.is_string()) return expected(value, label, "a string");
  out = value.get<std::string>();
  return true;
}

bool SceneValueReader::numbers(const Json& value, const std::string& label, float* out, size_t count,
                               const char* what) {
  if (!value.is_array() || value.size() != count) return expected(value, label, what);
  bool ok = true;
  // The read stands before `&& ok` so that it still runs after a failure and every bad element
  // gets its own fault, labelled like "pos[1]". Elements that fail keep what `out` held before.
  for (size_t i = 0; i < count; ++i) ok = read(value[i], label + "[" + std::to_string(i) + "]", out[i]) && ok;
  return ok;
}

bool SceneValueReader::read(const Json& value, const std::string& label, Vec3& out) {
  // Read into a local first, so a vector with one bad component leaves `out` untouched.
  float v[3]{};
  if (!numbers(value, label, v, 3, "[x,y,z]")) return false;
  out = {v[0], v[1], v[2]};
  return true;
}

bool SceneValueReader::read(const Json& value, const std::string& label, Vec2& out) {
  float v[2]{};
  if (!numbers(value, label, v, 2, "[x,y]")) return false;
  out = {v[0], v[1]};
  return true;
}

namespace {

// Takes '#' and six or eight hex digits of either case, writing `out` only on success. "#ff8000"
// gives 255, 128 and 0, so about (1, 0.502, 0), and alpha keeps its initial 1.
bool parseHexColor(const std::string& text, Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  float channel[4] = {1, 1, 1, 1};
  for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    int byte = 0;
    for (size_t k = i; k < i + 2; ++k) {
      char ch = text[k];
      int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                  : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                  : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                           : -1;
      if (digit < 0) return false;
      // Two digits make one byte, high digit first: "80" is 8 * 16 + 0 = 128.
      byte = byte * 16 + digit;
    }
    channel[c] = static_cast<float>(byte) / 255.0f;
  }
  out = {channel[0], channel[1], channel[2], channel[3]};
  return true;
}

}  // namespace

bool SceneValueReader::read(const Json& value, const std::string& label, Color& out) {
  constexpr const char* kColour = "a colour [r,g,b], [r,g,b,a] or \"#rrggbb\"";
  if (value.is_string())
    return parseHexColor(value.get<std::string>(), out) || expected(value, label, kColour);
  if (!value.is_array() || value.size() < 3 || value.size() > 4) return expected(value, label, kColour);
  float c[4] = {1, 1, 1, 1};
  // The size is already known to be 3 or 4, so only the elements can fail here; with three, c[3]
  // stays 1 and the colour is opaque.
  if (!numbers(value, label, c, value.size(), kColour)) return false;
  for (size_t i = 0; i < value.size(); ++i)
    if (c[i] < 0 || c[i] > 1) {
      fail(label + "[" + std::to_string(i) + "]: a colour channel is between 0 and 1, got " +
           value[i].dump());
      return false;
    }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

bool SceneValueReader::read(const Json& value, const std::string& label, std::vector<float>& out) {
  if (!value.is_array()) return expected(value, label, "a list of numbers");
  // Sized before reading, so `out` is replaced even when an element is faulty, and that element
  // stays 0.
  out.assign(value.size(), 0.0f);
  return value.empty() || numbers(value, label, out.data(), out.size(), "a list of numbers");
}

bool SceneValueReader::read(const Json& value, const std::string& label, std::vector<std::string>& out) {
  if (!value.is_array()) return expected(value, label, "a list of strings");
  out.assign(value.size(), std::string());
  bool ok = true;
  for (size_t i = 0; i < value.size(); ++i)
    ok = read(value[i], label + "[" + std::to_string(i) + "]", out[i]) && ok;
  return ok;
}

bool SceneValueReader::getNonNegative(const Json& object, std::string_view key, const std::string& prefix,
                                      float& out) {
  // False also covers an absent key, which reports nothing, so a caller cannot tell absence from a
  // fault by the result alone.
  if (!get(object, key, prefix, out)) return false;
  if (out >= 0) return true;
  // `out` already holds the negative number here, so it must not be used after a false result. The
  // find cannot miss, since get() has just read this key.
  fail(prefix + std::string(key) + ": must not be negative, got " + object.find(key)->dump());
  return false;
}

bool SceneValueReader::getRequired(const Json& object, std::string_view key, const std::string& prefix,
                                   std::string& out) {
  // A present key of the wrong type is reported by get(), so each failure yields one fault, either
  // that or "is required".
  if (object.contains(key)) return get(object, key, prefix, out);
  fail(prefix + std::string(key) + ": is required");
  return false;
}

// ---- bindings

bool SceneValueReader::binding(const Json& value, const std::string& label, const Registry& registry,
                               OpBinding& out, std::optional<std::string>& target) {
  target.reset();
  if (!keys(value, label, {"target", "behaviour", "op"})) return false;
  std::string prefix = label + ".";
  bool ok = true;
  // A null target counts as none given. A faulty one only clears `ok`, so behaviour and op are
  // still checked in the same pass.
  if (auto it = value.find("target"); it != value.end() && !it->is_null()) {
    std::string ref;
    ok = read(*it, prefix + "target", ref);
    if (ok) target = ref;
  }
  std::string type, op;
  // Both are read before either result is tested, so a binding lacking both reports both.
  bool named = getRequired(value, "behaviour", prefix, type);
  bool hasOp = getRequired(value, "op", prefix, op);
  if (!named || !hasOp) return false;
  out.kind = registry.find(type);
  if (!out.kind) {
    fail(prefix + "behaviour: unknown behaviour " + quoted(type));
    return false;
  }
  // Operations are looked up on the kind just found, so the kind must be resolved first. On
  // failure `out` may be half filled, with a kind but a null op.
  out.op = out.kind->op(op);
  if (!out.op) {
    fail(prefix + "op: " + type + " has no operation " + quoted(op));
    return false;
  }
  return ok;
}

}  // namespace ll
