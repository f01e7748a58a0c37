// FontAtlas — one texture of signed-distance glyphs (Latin and Cyrillic), so text stays sharp at any size
// and can carry a soft shadow; read from the file the build bakes (FontBaker makes it).
#pragma once
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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
  static constexpr float kBakeSize = 48;  // the desktop's pixel height of the glyphs
  static constexpr float kMinBakeSize = 8, kMaxBakeSize = 256;
  static constexpr uint32_t kLastCodepoint = 0xFFFF;  // the multilingual plane

  // A baked atlas file. Empty on success, else what went wrong.
  std::string load(const std::string& path);
  bool loaded() const { return !table_.empty(); }

  // The baked file's bytes, and back; decode refuses damaged or foreign data with a message.
  std::vector<uint8_t> encode() const;
  std::string decode(std::span<const uint8_t> bytes);

  // The glyph of a code point; characters the atlas lacks show as '?'.
  const Glyph& glyph(uint32_t codepoint) const;
  // The next code point of UTF-8 text from `i`, moving `i` past it; malformed bytes read as '?'.
  static uint32_t next(std::string_view text, size_t& i);
  // The width of text at the bake size.
  float measure(std::string_view text) const;
  // The pixel height this atlas was baked at: glyph metrics are in its pixels. A smaller bake is a
  // smaller download; the distance field scales, so it draws at any size all the same.
  float bakeSize() const { return bakeSize_; }
  // The distance field's margin around each glyph, in bake pixels: an eighth of the bake size, so an
  // edge's softness and a shadow's spread are the same share of a letter at every bake size.
  static int paddingFor(float bakeSize) { return std::max(1, static_cast<int>(bakeSize / 8 + 0.5f)); }
  float ascent() const { return ascent_; }    // above the baseline, bake pixels
  float descent() const { return descent_; }  // below it (positive)

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }  // one byte per texel, 128 on the edge
  // Once a texture holds the texels they are only memory; the glyphs and metrics stay.
  void releasePixels() { std::vector<uint8_t>().swap(pixels_); }

 private:
  friend class FontBaker;
  // Latin and Cyrillic are looked up in a table; the few others (arrows, signs) in a sorted list.
  static constexpr uint32_t kTableSize = 0x460;

  // Marks the glyph present at its texel rectangle.
  static void place(Glyph& g, int px, int py, int w, int h, int atlasWidth, int atlasHeight);
  void add(uint32_t codepoint, const Glyph& g);
  const Glyph* find(uint32_t codepoint) const;  // null when the atlas lacks it
  size_t glyphCount() const;
  template <typename F>
  void forEachGlyph(F&& f) const;  // in code point order

  std::vector<Glyph> table_;
  std::vector<std::pair<uint32_t, Glyph>> rest_;
  std::vector<uint8_t> pixels_;
  int width_ = 0, height_ = 0;
  float bakeSize_ = kBakeSize;
  float ascent_ = 0, descent_ = 0;
};

}  // namespace ll
