// OptionParser — reads a command's options with the same words for every command.
#include "platform/common/OptionParser.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace ll {

namespace {

// Records option declarations, then walks the arguments against them. The typed declarations wrap
// their target and limits in a reader and register it through value(), so parse() handles just two
// shapes: a flag, and an option whose reader gets the next argument. Targets are held by reference
// and must outlive the parsing. They are written as parse() goes, so an error leaves the options
// before it already stored.
template <class Whole>
bool readWhole(const std::string& text, Whole& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

std::string shown(double n) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", n);
  return text;
}

}  // namespace

bool OptionParser::readNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  // The end check refuses trailing text such as "5px"; isfinite refuses "inf", "nan" and an
  // overflow such as "1e999".
  return end == text.c_str() + text.size() && std::isfinite(out);
}

void OptionParser::flag(const std::string& name, bool& out) {
  options_.push_back({name, "", nullptr, &out});
}

void OptionParser::text(const std::string& name, std::string& out) {
  value(name, "a value", [&out](const std::string& v) {
    out = v;
    return true;
  });
}

void OptionParser::number(const std::string& name, double& out, double min, double max) {
  value(name, "a number from " + shown(min) + " to " + shown(max), [&out, min, max](const std::string& v) {
    // Parsed into a local first, so a refused value leaves the caller's default in out.
    double n = 0;
    if (!readNumber(v, n) || n < min || n > max) return false;
    out = n;
    return true;
  });
}

void OptionParser::whole(const std::string& name, int& out, int min, int max) {
  value(name, "a whole number from " + std::to_string(min) + " to " + std::to_string(max),
        [&out, min, max](const std::string& v) {
          int n = 0;
          if (!readWhole(v, n) || n < min || n > max) return false;
          out = n;
          return true;
        });
}

void OptionParser::whole(const std::string& name, uint64_t& out) {
  value(name, "a whole number from 0 to 2^64-1", [&out](const std::string& v) { return readWhole(v, out); });
}

void OptionParser::value(const std::string& name, std::string expects, Reader read) {
  options_.push_back({name, std::move(expects), std::move(read)});
}

const OptionParser::Option* OptionParser::find(const std::string& name) const {
  for (const Option& o : options_)
    if (o.name == name) return &o;
  return nullptr;
}

std::string OptionParser::parse(const std::vector<std::string>& args) const {
  for (size_t i = 0; i < args.size(); ++i) {
    const Option* option = find(args[i]);
    if (!option) return "unknown option " + args[i];
    if (!option->read) {
      *option->set = true;
      continue;
    }
    // An empty argument counts as missing. The next argument is otherwise taken as the value even
    // if it is itself an option's name, and ++i below keeps it from being read as an option.
    if (i + 1 >= args.size() || args[i + 1].empty()) return option->name + " needs a value";
    const std::string& v = args[++i];
    if (!option->read(v)) return option->name + " takes " + option->expects + ", not \"" + v + "\"";
  }
  return "";
}

}  // namespace ll
