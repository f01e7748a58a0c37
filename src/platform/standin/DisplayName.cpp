// DisplayName — a player's chosen name: 1 to 20 printable characters, trimmed of white space around them.
#include "platform/standin/DisplayName.h"

#include <cstdint>
#include <vector>

namespace ll {

namespace {

constexpr size_t kMaxLength = 20;

struct Decoded {
  char32_t code;
  size_t begin, end;  // its bytes in the text
};

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool decode(std::string_view text, std::vector<Decoded>& out) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80         ? 1
                          : (lead >> 5) == 6  ? 2
                          : (lead >> 4) == 14 ? 3
                          : (lead >> 3) == 30 ? 4
                                              : 0;
    if (length == 0 || i + length > text.size()) return false;
    char32_t code = length == 1 ? lead : lead & (0x7f >> length);
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 2) return false;
      code = (code << 6) | (next & 0x3f);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
    out.push_back({code, i, i + length});
    i += length;
  }
  return true;
}

bool isSpace(char32_t c) {
  return c == ' ' || (c >= '\t' && c <= '\r') || c == 0xa0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200a) ||
         c == 0x202f || c == 0x205f || c == 0x3000;
}

// Controls, invisible format marks (which can reorder or hide what is shown), line and paragraph
// separators, private use and noncharacters.
bool unprintable(char32_t c) {
  return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0xad || (c >= 0x200b && c <= 0x200f) ||
         (c >= 0x2028 && c <= 0x202e) || (c >= 0x2060 && c <= 0x206f) || c == 0xfeff ||
         (c >= 0xfff9 && c <= 0xfffb) || (c >= 0xe000 && c <= 0xf8ff) || (c >= 0xfdd0 && c <= 0xfdef) ||
         (c & 0xfffe) == 0xfffe || c >= 0xf0000;
}

}  // namespace

std::optional<std::string> displayName(std::string_view text) {
  std::vector<Decoded> chars;
  if (!decode(text, chars)) return std::nullopt;
  size_t first = 0, last = chars.size();
  while (first < last && isSpace(chars[first].code)) ++first;
  while (last > first && isSpace(chars[last - 1].code)) --last;
  if (first == last || last - first > kMaxLength) return std::nullopt;
  for (size_t i = first; i < last; ++i)
    if (unprintable(chars[i].code)) return std::nullopt;
  return std::string(text.substr(chars[first].begin, chars[last - 1].end - chars[first].begin));
}

}  // namespace ll
