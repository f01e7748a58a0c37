// OptionParser — reads a command's options: each one is named with where its value goes and what it
// accepts, so every command refuses bad ones with the same words.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ll {

class OptionParser {
 public:
  // Stores a value; false refuses it.
  using Reader = std::function<bool(const std::string& value)>;

  void flag(const std::string& name, bool& out);
  void text(const std::string& name, std::string& out);
  // A finite number in [min, max].
  void number(const std::string& name, double& out, double min, double max);
  // A whole number in [min, max].
  void whole(const std::string& name, int& out, int min, int max);
  void whole(const std::string& name, uint64_t& out);
  // `expects` says what the reader accepts, as in "--size takes WIDTHxHEIGHT".
  void value(const std::string& name, std::string expects, Reader read);

  // "" when every option was read, else one line: "unknown option X", "X needs a value" or
  // "X takes WHAT, not "V"".
  std::string parse(const std::vector<std::string>& args) const;

  // A finite number and nothing else; strtod rather than from_chars, which the browser build's
  // library lacks for floating point.
  static bool readNumber(const std::string& text, double& out);

 private:
  struct Option {
    std::string name, expects;
    Reader read;  // null for a flag
    bool* set = nullptr;
  };
  const Option* find(const std::string& name) const;

  std::vector<Option> options_;
};

}  // namespace ll
