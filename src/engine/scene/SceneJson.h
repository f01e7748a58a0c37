// SceneJson — strict JSON parsing for scene files: faults with line and column, repeated keys, a depth limit.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace ll {

// Objects keep their keys in file order: behaviours, states and overrides are read in the order written.
using Json = nlohmann::ordered_json;

class SceneJson {
 public:
  // Deeper documents are refused before they are built, so nothing later can run out of stack on them.
  static constexpr size_t kMaxDepth = 256;

  // The document, or nothing when it cannot be read. Each problem is "<place>: <what>"; a repeated key
  // is a problem that still yields a document, so the rest of the file can be checked too.
  static std::optional<Json> parse(const std::string& text, std::vector<std::string>& problems);
};

}  // namespace ll
