// Every command reads its options through one parser: each refusal names the option and what it takes,
// and a refused line leaves the values of the options before it read.
#include "platform/common/OptionParser.h"

#include <gtest/gtest.h>

namespace ll {
namespace {

// The initial values lie inside the ranges set by parse(), and each differs from what the first
// test reads, so an option that was skipped would show there.
struct Parsed {
  std::string name;
  double speed = 1;
  int count = 3;
  uint64_t seed = 0;
  bool loud = false;
};

// The parser writes straight into the fields of out; the text it returns is empty on success and
// the error line otherwise.
std::string parse(const std::vector<std::string>& args, Parsed& out) {
  OptionParser parser;
  parser.text("--name", out.name);
  parser.number("--speed", out.speed, 0, 10);
  parser.whole("--count", out.count, 1, 9);
  parser.whole("--seed", out.seed);
  parser.flag("--loud", out.loud);
  return parser.parse(args);
}

TEST(OptionParser, ReadsEachKindOfOption) {
  Parsed p;
  // --loud stands before --name to show that a flag does not swallow the argument after it. 9 is
  // the upper bound itself, and 18446744073709551615 is 2^64-1, the largest seed.
  ASSERT_EQ(
      parse({"--loud", "--name", "a b", "--speed", "2.5", "--count", "9", "--seed", "18446744073709551615"},
            p),
      "");
  EXPECT_EQ(p.name, "a b");
  EXPECT_DOUBLE_EQ(p.speed, 2.5);
  EXPECT_EQ(p.count, 9);
  EXPECT_EQ(p.seed, UINT64_MAX);
  EXPECT_TRUE(p.loud);
}

TEST(OptionParser, RefusesWithOneLineThatNamesTheOption) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--fast"}, "unknown option --fast"},
      {{"--name"}, "--name needs a value"},
      {{"--name", ""}, "--name needs a value"},
      {{"--speed", "11"}, "--speed takes a number from 0 to 10, not \"11\""},
      {{"--speed", "nan"}, "--speed takes a number from 0 to 10, not \"nan\""},
      {{"--speed", "2x"}, "--speed takes a number from 0 to 10, not \"2x\""},
      {{"--count", "0"}, "--count takes a whole number from 1 to 9, not \"0\""},
      {{"--count", "2.5"}, "--count takes a whole number from 1 to 9, not \"2.5\""},
      {{"--seed", "-1"}, "--seed takes a whole number from 0 to 2^64-1, not \"-1\""},
      {{"--seed", "18446744073709551616"},
       "--seed takes a whole number from 0 to 2^64-1, not \"18446744073709551616\""},
      {{"--loud", "yes"}, "unknown option yes"},
  };
  // nan compares false with both bounds, so a check for below 0 or above 10 would not catch it
  // alone. Each case gets a fresh Parsed, so no value carries over.
  for (const auto& c : cases) {
    Parsed p;
    EXPECT_EQ(parse(c.args, p), c.error) << c.args[0];
  }
}

}  // namespace
}  // namespace ll
