// FontAtlas — a TrueType font baked at load into one texture of signed-distance glyphs.
#include "platform/desktop/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace ll {

namespace {

constexpr int kAtlasSize = 1024;

bool wanted(uint32_t cp) {
  return (cp >= 32 && cp <= 126) || (cp >= 160 && cp <= 255) ||
         (cp >= 0x400 && cp <= FontAtlas::kLastCodepoint);
}

}  // namespace

std::string FontAtlas::load(const std::string& fontPath) {
  std::ifstream file(fontPath, std::ios::binary);
  if (!file) return "the font " + fontPath + " cannot be read";
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  stbtt_fontinfo font;
  // The empty check comes first because stb_truetype reads the header without knowing the length.
  // The font keeps pointing into data, which must outlive every call below.
  if (data.empty() || !stbtt_InitFont(&font, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
    return "the font " + fontPath + " is not a TrueType font";
  const float scale = stbtt_ScaleForPixelHeight(&font, kBakeSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * scale;
  // stb_truetype gives the descent as negative below the baseline; it is stored with its sign
  // turned.
  descent_ = static_cast<float>(-descent) * scale;

  width_ = height_ = kAtlasSize;
  pixels_.assign(static_cast<size_t>(width_ * height_), 0);
  glyphs_.assign(kLastCodepoint + 1, Glyph{});
  // Glyphs are packed left to right in rows, with one empty texel between neighbours so that
  // filtered sampling does not pick up the next glyph.
  int penX = 1, penY = 1, rowHeight = 0;
  // The outline is stored as 128 and the value falls to 0 at kPadding pixels outside it, so half
  // the padding out reads 64.
  const float distanceScale = 128.0f / kPadding;
  for (uint32_t cp = 32; cp <= kLastCodepoint; ++cp) {
    if (!wanted(cp) || !stbtt_FindGlyphIndex(&font, static_cast<int>(cp))) continue;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font, static_cast<int>(cp), &advance, &bearing);
    Glyph& g = glyphs_[cp];
    g.present = true;
    g.advance = static_cast<float>(advance) * scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetCodepointSDF(&font, scale, static_cast<int>(cp), kPadding, 128,
                                               distanceScale, &w, &h, &xoff, &yoff);
    if (!sdf) continue;  // a space: advance only
    // With the pen at 1000, a glyph 30 wide would need 1031 of 1024 texels, so it starts a new row
    // below the tallest glyph of this one.
    if (penX + w + 1 > width_) {
      penX = 1;
      penY += rowHeight + 1;
      rowHeight = 0;
    }
    if (penY + h + 1 > height_) {
      stbtt_FreeSDF(sdf, nullptr);
      g.present = false;
      continue;  // the atlas is full: the rest show as '?'
    }
    for (int row = 0; row < h; ++row)
      std::copy_n(sdf + row * w, w, pixels_.begin() + (penY + row) * width_ + penX);
    stbtt_FreeSDF(sdf, nullptr);
    g.u0 = static_cast<float>(penX) / static_cast<float>(width_);
    g.v0 = static_cast<float>(penY) / static_cast<float>(height_);
    g.u1 = static_cast<float>(penX + w) / static_cast<float>(width_);
    g.v1 = static_cast<float>(penY + h) / static_cast<float>(height_);
    g.x = static_cast<float>(xoff);
    g.y = static_cast<float>(yoff);
    g.width = static_cast<float>(w);
    g.height = static_cast<float>(h);
    penX += w + 1;
    rowHeight = std::max(rowHeight, h);
  }
  // '?' stands in for every glyph that is absent, so a font without it is refused.
  return glyphs_['?'].present ? "" : "the font " + fontPath + " lacks basic Latin letters";
}

const Glyph& FontAtlas::glyph(uint32_t codepoint) const {
  static const Glyph none;
  if (glyphs_.empty()) return none;
  if (codepoint <= kLastCodepoint && glyphs_[codepoint].present) return glyphs_[codepoint];
  return glyphs_['?'];
}

// Decodes one UTF-8 character and moves i past it; i must be inside the text. At least one byte is
// consumed even on bad input, so loops over it end.
uint32_t FontAtlas::next(std::string_view text, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  uint8_t b = byte(i++);
  int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (extra < 0) return '?';
  // The mask keeps the lead byte's payload: for D0 9F, D0 & 1F gives 10, and adding the six bits
  // 1F makes 41F.
  uint32_t cp = extra == 0 ? b : (b & (0x3Fu >> extra));
  for (int k = 0; k < extra; ++k) {
    // A wrong byte is not consumed, so the next call decodes it as a character of its own.
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (byte(i++) & 0x3Fu);
  }
  return cp;
}

// The width is in pixels at the baked size, without kerning.
float FontAtlas::measure(std::string_view text) const {
  float w = 0;
  for (size_t i = 0; i < text.size();) w += glyph(next(text, i)).advance;
  return w;
}

}  // namespace ll
