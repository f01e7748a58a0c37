// FontBaker — signed-distance glyphs baked from a TrueType font into a FontAtlas: at build time for the
// file the game reads, or at load when the game is handed a font instead.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/desktop/FontAtlas.h"

namespace ll {

class FontBaker {
 public:
  // What the desktop shows: ASCII, Latin-1 and Cyrillic.
  static std::vector<uint32_t> defaultCodepoints();

  // Bakes the code points the font has, in ascending order (so a set gives the same texels at build
  // time and at load); those past FontAtlas::kLastCodepoint are left out. Empty on success, else what
  // is wrong with the font, to follow its name.
  static std::string bake(std::span<const uint8_t> font, std::vector<uint32_t> codepoints, FontAtlas& out);
};

}  // namespace ll
