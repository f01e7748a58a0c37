// PrefCodec — the settings file's format: values to one checksummed text a person can read, and back.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace ll {

using PrefValue = std::variant<int32_t, std::string>;
using PrefValues = std::map<std::string, PrefValue>;

class PrefCodec {
 public:
  // The values of a file, or in plain words why it cannot be trusted.
  struct Decoded {
    PrefValues values;
    std::string error;  // empty when the file is whole
  };

  static std::string encode(const PrefValues& values);
  static void encode(const PrefValues& values, std::string& out);  // into `out`, reusing its storage
  static Decoded decode(std::string_view file);

  // The end line that catches a cut or any changed byte, for other files of ours too: appended to
  // `body`, or checked and taken off (what it covers; empty with `error` set when it does not match).
  static void seal(std::string& body);
  static std::string_view unseal(std::string_view file, std::string& error);
};

}  // namespace ll
