// FontBaker — signed-distance glyphs baked from a TrueType font into a FontAtlas.
#include "font_baker/FontBaker.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace ll {

namespace {

// Turns a font into one distance-field image plus metrics for each glyph. `bakeFile` reads the
// bytes and `bake` does the work: Shelf hands out positions in rows, Placed remembers them, and
// texture coordinates are set once the final height is known. Errors come back as the end of a
// sentence, to which `bakeFile` adds the font's path; an empty string means success.
constexpr int kAtlasSide = 1024;  // the width, and the most rows; the atlas keeps only the rows it fills

struct Shelf {
  int x = 1, y = 1, rowHeight = 0;

  // Where a w×h glyph goes, with a texel between neighbours; false when the atlas is full.
  bool fit(int w, int h, int& px, int& py) {
    // At x = 1 a glyph 1022 wide just fits, since 1 + 1022 + 1 = 1024; one texel more does not.
    if (x + w + 1 > kAtlasSide) {
      x = 1;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    if (y + h + 1 > kAtlasSide) return false;
    px = x;
    py = y;
    x += w + 1;
    rowHeight = std::max(rowHeight, h);
    return true;
  }
  int usedRows() const { return y + rowHeight + 1; }
};

struct Placed {
  uint32_t cp;
  Glyph glyph;
  int px = 0, py = 0, w = 0, h = 0;  // none for a space
};

}  // namespace

std::vector<uint32_t> FontBaker::defaultCodepoints() {
  std::vector<uint32_t> set;
  // Both ends are included: 95 + 96 + 96 = 287 code points, among them the '?' that `bake` insists
  // on.
  for (auto [first, last] : {std::pair<uint32_t, uint32_t>{32, 126}, {160, 255}, {0x400, 0x45F}})
    for (uint32_t cp = first; cp <= last; ++cp) set.push_back(cp);
  return set;
}

std::string FontBaker::bake(std::span<const uint8_t> font, std::vector<uint32_t> codepoints, FontAtlas& out,
                            float bakeSize) {
  out = FontAtlas{};
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(bakeSize >= FontAtlas::kMinBakeSize && bakeSize <= FontAtlas::kMaxBakeSize))
    return "cannot be baked at " + std::to_string(bakeSize) + " pixels";
  stbtt_fontinfo info;
  if (font.empty() || !stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0)))
    return "is not a TrueType font";
  const float scale = stbtt_ScaleForPixelHeight(&info, bakeSize);
  const int padding = FontAtlas::paddingFor(bakeSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);

  // Duplicates would take atlas room twice.
  std::sort(codepoints.begin(), codepoints.end());
  codepoints.erase(std::unique(codepoints.begin(), codepoints.end()), codepoints.end());
  std::vector<uint8_t> pixels(size_t{kAtlasSide} * kAtlasSide, 0);
  std::vector<Placed> placed;
  Shelf shelf;
  // The outline is stored as 128 and the value reaches 0 `padding` pixels outside it: with a
  // padding of 8 it falls by 16 a pixel.
  const float distanceScale = 128.0f / static_cast<float>(padding);
  for (uint32_t cp : codepoints) {
    const int c = static_cast<int>(cp);
    if (cp > FontAtlas::kLastCodepoint || !stbtt_FindGlyphIndex(&info, c)) continue;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
    Placed p{cp, {}};
    p.glyph.advance = static_cast<float>(advance) * scale;
    int xoff = 0, yoff = 0;
    unsigned char* sdf =
        stbtt_GetCodepointSDF(&info, scale, c, padding, 128, distanceScale, &p.w, &p.h, &xoff, &yoff);
    if (!sdf) {  // a space: advance only
      placed.push_back(p);
      continue;
    }
    if (shelf.fit(p.w, p.h, p.px, p.py)) {  // else the atlas is full: the rest show as '?'
      for (int row = 0; row < p.h; ++row)
        std::copy_n(sdf + row * p.w, p.w, pixels.begin() + (p.py + row) * kAtlasSide + p.px);
      p.glyph.x = static_cast<float>(xoff);
      p.glyph.y = static_cast<float>(yoff);
      placed.push_back(p);
    }
    stbtt_FreeSDF(sdf, nullptr);
  }
  // A glyph refused just after a new row began can leave y at 1024, making usedRows 1025, hence
  // the cap.
  const int rows = std::min(shelf.usedRows(), kAtlasSide);
  for (Placed& p : placed) {
    FontAtlas::place(p.glyph, p.px, p.py, p.w, p.h, kAtlasSide, rows);
    out.add(p.cp, p.glyph);
  }
  if (!out.find('?')) {
    out = FontAtlas{};
    return "lacks basic Latin letters";
  }
  // Cutting the tail keeps the rows above intact because the width does not change.
  pixels.resize(size_t{kAtlasSide} * static_cast<size_t>(rows));
  out.width_ = kAtlasSide;
  out.height_ = rows;
  out.pixels_ = std::move(pixels);
  out.bakeSize_ = bakeSize;
  out.ascent_ = static_cast<float>(ascent) * scale;
  out.descent_ = static_cast<float>(-descent) * scale;
  return "";
}

std::string FontBaker::bakeFile(const std::string& fontPath, std::vector<uint32_t> codepoints, FontAtlas& out,
                                float bakeSize) {
  std::ifstream file(fontPath, std::ios::binary);
  const std::vector<uint8_t> font((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // An empty file that opens passes here and is reported by `bake` as not a TrueType font.
  if (!file && font.empty()) return "the font " + fontPath + " cannot be read";
  const std::string error = bake(font, std::move(codepoints), out, bakeSize);
  return error.empty() ? "" : "the font " + fontPath + " " + error;
}

}  // namespace ll
