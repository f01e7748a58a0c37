// A name is counted in characters, not bytes, and anything that is not plain visible text is refused.
#include "platform/standin/DisplayName.h"

#include <gtest/gtest.h>

namespace ll {
namespace {

// Runs a table of names through displayName(), which gives back the trimmed text or, for a name it
// refuses, an empty optional.
TEST(DisplayNameTest, KeepsPrintableTextAndRefusesTheRest) {
  // Twenty characters in 40 bytes, so a limit of 20 counted in bytes would refuse it.
  const std::string cyrillic20 = [] {
    std::string s;
    for (int i = 0; i < 20; ++i) s += "\xd0\x96";  // Ж
    return s;
  }();
  // Some literals in the rows are split before a "b" because a hex escape takes in every hex digit
  // that follows: "\xaeb" would be read as one escape too large for a char.
  struct Case {
    const char* what;
    std::string in;
    std::optional<std::string> out;
  } cases[] = {
      {"plain", "Ann", "Ann"},
      {"trimmed", " \t Ann Lee \n", "Ann Lee"},
      {"twenty two-byte characters", cyrillic20, cyrillic20},
      {"twenty-one of them", cyrillic20 + "\xd0\x96", std::nullopt},
      {"ideographic space trimmed", "\xe3\x80\x80Mei\xe3\x80\x80", "Mei"},
      {"an emoji", "\xf0\x9f\xa6\x94", "\xf0\x9f\xa6\x94"},
      {"empty", "", std::nullopt},
      {"a newline inside", "a\nb", std::nullopt},
      {"a NUL inside", std::string("a\0b", 3), std::nullopt},
      {"a right-to-left override",
       "a\xe2\x80\xae"
       "b",
       std::nullopt},
      {"a zero-width space",
       "a\xe2\x80\x8b"
       "b",
       std::nullopt},
      {"an overlong slash", "a\xc0\xaf", std::nullopt},
      {"a surrogate", "\xed\xa0\x80", std::nullopt},
      {"a cut-off character", "\xd0", std::nullopt},
      {"a C1 control", "a\xc2\x85", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(displayName(c.in), c.out) << c.what;
}

}  // namespace
}  // namespace ll
