// ReplyMatch — whether a reply holds what a script expects of it, for the console's expect command.
#include "app/ReplyMatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ll {

namespace {

// Whole numbers as they are, signed or not: JSON's own comparison wraps a negative into a huge unsigned.
bool sameInteger(const Json& a, const Json& b) {
  if (a.is_number_unsigned() == b.is_number_unsigned()) return a == b;
  const Json& signedOne = a.is_number_unsigned() ? b : a;
  const Json& unsignedOne = a.is_number_unsigned() ? a : b;
  return signedOne.get<int64_t>() >= 0 &&
         static_cast<uint64_t>(signedOne.get<int64_t>()) == unsignedOne.get<uint64_t>();
}

// The tolerance is absolute up to a magnitude of 1 and relative above it: 2000 and 2000.15 match
// (limit about 0.2), 0 and 0.0002 don't (limit 0.0001).
bool closeEnough(double a, double b) {
  return std::fabs(a - b) <= 1e-4 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

std::string mismatchAt(const Json& expected, const Json& actual, const std::string& at) {
  const std::string shown = "expected " + at + " to be " + replyLine(expected) + ", got " + replyLine(actual);
  // Counts and coins are exact: a tolerance meant for 32-bit floats would let 9999 pass for 10000.
  if (expected.is_number_integer() && actual.is_number_integer())
    return sameInteger(expected, actual) ? "" : shown;
  if (expected.is_number() && actual.is_number())
    return closeEnough(expected.get<double>(), actual.get<double>()) ? "" : shown;
  if (expected.is_object() && actual.is_object()) {
    for (const auto& [key, value] : expected.items()) {
      const std::string inner = at.empty() ? key : at + "." + key;
      if (!actual.contains(key))
        return "expected " + inner + " to be " + replyLine(value) + ", but the reply has no " + inner;
      std::string why = mismatchAt(value, actual.at(key), inner);
      if (!why.empty()) return why;
    }
    return "";
  }
  if (expected.is_array() && actual.is_array()) {
    if (expected.size() != actual.size()) return shown;
    for (size_t i = 0; i < expected.size(); ++i) {
      std::string why = mismatchAt(expected[i], actual[i], at + "[" + std::to_string(i) + "]");
      if (!why.empty()) return why;
    }
    return "";
  }
  return expected == actual ? "" : shown;
}

}  // namespace

std::string replyMismatch(const Json& expected, const Json& actual) {
  return mismatchAt(expected, actual, "");
}

}  // namespace ll
