// FontAtlas — one texture of signed-distance glyphs, read from the file the build baked.
#include "platform/font/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/FileBytes.h"

namespace ll {

// ---- the baked file
// Little-endian: "LLFA", version, the bake's parameters (which the text layout assumes), the atlas
// size and metrics, then each glyph with its texel rectangle, then the texels. Each row is stored as
// its difference from the row above: the field changes slowly, so the file compresses to a third
// (it is downloaded by the browser build).

namespace {

constexpr char kMagic[4] = {'L', 'L', 'F', 'A'};
constexpr uint32_t kVersion = 1;
// The magic's 4 bytes plus eight 4-byte fields, from the version to the glyph count. It must
// change together with encode and decode, since the size check relies on it.
constexpr size_t kHeaderBytes = 36;
// A 4-byte code point, three 4-byte floats and four 2-byte texel numbers.
constexpr size_t kGlyphBytes = 24;
// Bounds the memory a file can ask for, and keeps texel positions within the 16 bits they are
// stored in.
constexpr uint32_t kMaxSide = 4096;

class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
  // Writes the low byte first whatever the machine's own order, and drops bits above the
  // sixteenth.
  void u16(uint32_t v) {
    for (int shift = 0; shift < 16; shift += 8) out_.push_back(static_cast<uint8_t>(v >> shift));
  }
  void u32(uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  void f32(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);  // not bit_cast: the browser build's library lacks it
    u32(bits);
  }

 private:
  std::vector<uint8_t>& out_;
};

// Does not check bounds: decode must compare the data's size before reading the header, and again
// before reading the glyphs.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> in) : in_(in) {}
  uint32_t u16() {
    uint32_t v = in_[at_] | static_cast<uint32_t>(in_[at_ + 1]) << 8;
    at_ += 2;
    return v;
  }
  uint32_t u32() {
    // The low half is read in its own statement because the operands of | may be evaluated in
    // either order, which could swap the halves.
    uint32_t low = u16();
    return low | u16() << 16;
  }
  float f32() {
    const uint32_t bits = u32();
    float v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  size_t at() const { return at_; }

 private:
  std::span<const uint8_t> in_;
  size_t at_ = 0;
};

// Undoes the row filter; rows are apart, so this vectorises.
void addRow(uint8_t* __restrict row, const uint8_t* __restrict above, size_t width) {
  // The sum wraps at 256, matching the subtraction in encode: a stored 10 under a 251 gives 261,
  // which becomes 5.
  for (size_t x = 0; x < width; ++x) row[x] = static_cast<uint8_t>(row[x] + above[x]);
}

bool finite(const Glyph& g) {
  return std::isfinite(g.advance) && std::isfinite(g.x) && std::isfinite(g.y);
}

}  // namespace

// Field order and widths must mirror decode exactly. Call it before releasePixels, since the
// texels are written from pixels_.
std::vector<uint8_t> FontAtlas::encode() const {
  std::vector<uint8_t> out(kMagic, kMagic + 4);
  Writer w(out);
  w.u32(kVersion);
  w.f32(bakeSize_);
  w.u32(static_cast<uint32_t>(paddingFor(bakeSize_)));
  w.u32(static_cast<uint32_t>(width_));
  w.u32(static_cast<uint32_t>(height_));
  w.f32(ascent_);
  w.f32(descent_);
  w.u32(static_cast<uint32_t>(glyphCount()));
  forEachGlyph([&](uint32_t cp, const Glyph& g) {
    w.u32(cp);
    w.f32(g.advance);
    w.f32(g.x);
    w.f32(g.y);
    // The glyph keeps only fractions, and multiplying back may land just below a whole number, so
    // the texel is rounded rather than cut.
    w.u16(static_cast<uint32_t>(std::lround(g.u0 * static_cast<float>(width_))));
    w.u16(static_cast<uint32_t>(std::lround(g.v0 * static_cast<float>(height_))));
    w.u16(static_cast<uint32_t>(g.width));
    w.u16(static_cast<uint32_t>(g.height));
  });
  const size_t stride = static_cast<size_t>(width_);
  // The first row has nothing above it and is stored as it is. Later differences wrap: 5 under 251
  // is stored as 10.
  for (size_t i = 0; i < pixels_.size(); ++i)
    out.push_back(static_cast<uint8_t>(pixels_[i] - (i >= stride ? pixels_[i - stride] : 0)));
  return out;
}

// Clears this atlas first and fills a local one, which is moved in only after the last check, so a
// failure leaves an empty atlas and never a half-read one. The messages are sentence endings that
// load puts after the file's path.
std::string FontAtlas::decode(std::span<const uint8_t> bytes) {
  *this = FontAtlas{};
  if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, 4) != 0) return "is not a font atlas";
  Reader r(bytes.subspan(4));
  if (r.u32() != kVersion) return "is a font atlas of another version";
  // The range test below is written as a negated "inside", so a NaN size is refused as well.
  const float bakeSize = r.f32();
  // The drawing assumes the margin that goes with the size; any other pair is not one of our bakes.
  if (!(bakeSize >= kMinBakeSize && bakeSize <= kMaxBakeSize) ||
      r.u32() != static_cast<uint32_t>(paddingFor(bakeSize)))
    return "was baked at another size";
  FontAtlas atlas;
  atlas.bakeSize_ = bakeSize;
  const uint32_t width = r.u32(), height = r.u32();
  atlas.ascent_ = r.f32();
  atlas.descent_ = r.f32();
  const uint32_t count = r.u32();
  // The exact size match is what makes the unchecked reads below stay inside the data; a short
  // file and one with extra bytes both fail. The limits on sides and count come first, so the
  // product cannot overflow.
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || count > kLastCodepoint + 1 ||
      !std::isfinite(atlas.ascent_) || !std::isfinite(atlas.descent_) ||
      bytes.size() != kHeaderBytes + count * kGlyphBytes + size_t{width} * height)
    return "is damaged (its sizes do not add up)";
  atlas.width_ = static_cast<int>(width);
  atlas.height_ = static_cast<int>(height);
  for (uint32_t k = 0; k < count; ++k) {
    const uint32_t cp = r.u32();
    Glyph g;
    g.advance = r.f32();
    g.x = r.f32();
    g.y = r.f32();
    const uint32_t px = r.u16(), py = r.u16(), w = r.u16(), h = r.u16();
    // A rectangle reaching past the atlas would sample outside the texture. The sums cannot wrap,
    // as each part has at most 16 bits.
    if (cp > kLastCodepoint || !finite(g) || px + w > width || py + h > height)
      return "is damaged (glyph " + std::to_string(k) + ")";
    place(g, static_cast<int>(px), static_cast<int>(py), static_cast<int>(w), static_cast<int>(h),
          atlas.width_, atlas.height_);
    atlas.add(cp, g);
  }
  // glyph falls back to '?', so an atlas without it could not stand in for missing characters. Its
  // presence also means the table is filled, which is what loaded tests.
  if (!atlas.find('?')) return "lacks basic Latin letters";
  // The reader began after the 4 magic bytes, so its position is short by that much.
  const uint8_t* in = bytes.data() + 4 + r.at();
  atlas.pixels_.assign(in, in + size_t{width} * height);
  // Runs from the top down, because each row needs the one above already restored.
  for (size_t i = width; i < atlas.pixels_.size(); i += width)
    addRow(&atlas.pixels_[i], &atlas.pixels_[i - width], width);
  *this = std::move(atlas);
  return "";
}

// ---- loading

std::string FontAtlas::load(const std::string& path) {
  // One read of the whole file: the atlas is most of a megabyte and this is on the way to the first frame.
  std::string data;
  if (!FileBytes::read(path, data)) return "the font atlas " + path + " cannot be read";
  std::string error = decode({reinterpret_cast<const uint8_t*>(data.data()), data.size()});
  return error.empty() ? "" : "the font atlas " + path + " " + error;
}

// Texture corners become fractions of the atlas, while width and height stay in texels, which are
// the bake pixels the quad is measured in.
void FontAtlas::place(Glyph& g, int px, int py, int w, int h, int atlasWidth, int atlasHeight) {
  g.present = true;
  g.u0 = static_cast<float>(px) / static_cast<float>(atlasWidth);
  g.v0 = static_cast<float>(py) / static_cast<float>(atlasHeight);
  g.u1 = static_cast<float>(px + w) / static_cast<float>(atlasWidth);
  g.v1 = static_cast<float>(py + h) / static_cast<float>(atlasHeight);
  g.width = static_cast<float>(w);
  g.height = static_cast<float>(h);
}

// Adding may move the stored glyphs, so pointers from find and references from glyph do not
// outlive it. A code point added twice keeps the later glyph.
void FontAtlas::add(uint32_t codepoint, const Glyph& g) {
  if (codepoint < kTableSize) {
    // Allocates on the first table glyph only; later calls find the size already right.
    table_.resize(kTableSize);
    table_[codepoint] = g;
    return;
  }
  auto at = std::lower_bound(rest_.begin(), rest_.end(), codepoint,
                             [](const auto& entry, uint32_t cp) { return entry.first < cp; });
  if (at != rest_.end() && at->first == codepoint)
    at->second = g;
  else
    rest_.insert(at, {codepoint, g});
}

const Glyph* FontAtlas::find(uint32_t codepoint) const {
  // The table is empty until its first glyph is added, hence the size check; a slot that was never
  // filled counts as missing.
  if (codepoint < kTableSize)
    return codepoint < table_.size() && table_[codepoint].present ? &table_[codepoint] : nullptr;
  auto at = std::lower_bound(rest_.begin(), rest_.end(), codepoint,
                             [](const auto& entry, uint32_t cp) { return entry.first < cp; });
  return at != rest_.end() && at->first == codepoint ? &at->second : nullptr;
}

// Must count exactly what forEachGlyph visits, since encode writes this number ahead of the
// glyphs.
size_t FontAtlas::glyphCount() const {
  return rest_.size() + static_cast<size_t>(std::count_if(table_.begin(), table_.end(),
                                                          [](const Glyph& g) { return g.present; }));
}

template <typename F>
void FontAtlas::forEachGlyph(F&& f) const {
  // Entries in rest_ all lie at kTableSize or above and are kept sorted, so table first and list
  // second gives ascending order.
  for (uint32_t cp = 0; cp < table_.size(); ++cp)
    if (table_[cp].present) f(cp, table_[cp]);
  for (const auto& [cp, g] : rest_) f(cp, g);
}

// ---- text

const Glyph& FontAtlas::glyph(uint32_t codepoint) const {
  // Gives an atlas with nothing loaded something to refer to: a glyph with no size and no advance.
  static const Glyph none;
  if (const Glyph* g = find(codepoint)) return *g;
  if (const Glyph* fallback = find('?')) return *fallback;
  return none;
}

// Needs `i` inside the text. It moves on by at least one byte even over malformed input, so loops
// such as the one in measure end.
uint32_t FontAtlas::next(std::string_view text, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  uint8_t b = byte(i++);
  // The lead byte's high bits tell how many bytes follow; a stray continuation byte or one from
  // 0xF8 up gives -1.
  int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (extra < 0) return '?';
  // Keeps the lead byte's payload: five, four or three bits for one, two or three following bytes.
  // D0 96 gives 0x10, then 0x10 << 6 | 0x16 = 0x416, the letter Ж.
  uint32_t cp = extra == 0 ? b : (b & (0x3Fu >> extra));
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks a sequence is not consumed, so D0 41 reads as '?' and then 'A'.
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (byte(i++) & 0x3Fu);
  }
  return cp;
}

// Adds up advances only, in bake pixels: for drawing at another size, scale by that size over
// bakeSize. Missing characters count as wide as the '?' shown for them.
float FontAtlas::measure(std::string_view text) const {
  float w = 0;
  for (size_t i = 0; i < text.size();) w += glyph(next(text, i)).advance;
  return w;
}

}  // namespace ll
