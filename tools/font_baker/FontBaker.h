// FontBaker — signed-distance glyphs baked from a TrueType font into a FontAtlas, at build time, so the
// game neither bakes (a tenth of a second) nor carries the TrueType code.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/font/FontAtlas.h"

namespace ll {

class FontBaker {
 public:
  // What the desktop shows: ASCII, Latin-1 and Cyrillic.
  static std::vector<uint32_t> defaultCodepoints();

  // Bakes the code points the font has, in ascending order (so a set always gives the same texels), at
  // `bakeSize` pixels high; those past FontAtlas::kLastCodepoint are left out. Empty on success, else
  // what is wrong with the font, to follow its name.
  static std::string bake(std::span<const uint8_t> font, std::vector<uint32_t> codepoints, FontAtlas& out,
                          float bakeSize = FontAtlas::kBakeSize);
  // The same from a font file; the message names it.
  static std::string bakeFile(const std::string& fontPath, std::vector<uint32_t> codepoints, FontAtlas& out,
                              float bakeSize = FontAtlas::kBakeSize);
};

}  // namespace ll
