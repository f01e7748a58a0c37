// FontAtlas — a TrueType font baked at load into one texture of signed-distance glyphs (Latin and
// Cyrillic), so text stays sharp at any size and can carry a soft shadow.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ll {

struct Glyph {
  bool present = false;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;       // in the atlas, 0..1
  float x = 0, y = 0, width = 0, height = 0;  // quad from the pen at the baseline, bake pixels, y down
  float advance = 0;
};

class FontAtlas {
 public:
  static constexpr float kBakeSize = 48;  // pixel height the glyphs are baked at
  static constexpr int kPadding = 6;      // distance field margin around each glyph, pixels
  static constexpr uint32_t kLastCodepoint = 0x45F;

  // Empty on success, else what went wrong.
  std::string load(const std::string& fontPath);
  bool loaded() const { return !pixels_.empty(); }

  // The glyph of a code point; characters the atlas lacks show as '?'.
  const Glyph& glyph(uint32_t codepoint) const;
  // The next code point of UTF-8 text from `i`, moving `i` past it; malformed bytes read as '?'.
  static uint32_t next(std::string_view text, size_t& i);
  // The width of text at the bake size.
  float measure(std::string_view text) const;
  float ascent() const { return ascent_; }    // above the baseline, bake pixels
  float descent() const { return descent_; }  // below it (positive)

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }  // one byte per texel, 128 on the edge

 private:
  std::vector<Glyph> glyphs_;
  std::vector<uint8_t> pixels_;
  int width_ = 0, height_ = 0;
  float ascent_ = 0, descent_ = 0;
};

}  // namespace ll
