// The font atlas the build bakes: the same texels and metrics as baking the font, and damaged or foreign
// files refused with a message instead of drawing garbage.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "font_baker/FontBaker.h"
#include "platform/font/FontAtlas.h"

namespace ll {
namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// There is no check that the file opened: a missing one gives an empty vector, and the failure
// shows at whatever the caller asserts next.
std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Equality is exact, floats included, because both atlases are expected to carry the same stored
// values. A code point an atlas lacks resolves to its '?' glyph, so one missing on a single side
// is compared as '?' against the real glyph. ASSERT_TRUE leaves only this helper; the calling test
// goes on.
void expectSameAtlas(const FontAtlas& got, const FontAtlas& want) {
  ASSERT_TRUE(got.loaded());
  EXPECT_EQ(got.bakeSize(), want.bakeSize());
  EXPECT_EQ(got.width(), want.width());
  EXPECT_EQ(got.height(), want.height());
  EXPECT_EQ(got.ascent(), want.ascent());
  EXPECT_EQ(got.descent(), want.descent());
  EXPECT_TRUE(got.pixels() == want.pixels());
  for (uint32_t cp = 0; cp <= FontAtlas::kLastCodepoint; ++cp) {
    const Glyph &a = got.glyph(cp), &b = want.glyph(cp);
    EXPECT_TRUE(a.present == b.present && a.u0 == b.u0 && a.v0 == b.v0 && a.u1 == b.u1 && a.v1 == b.v1 &&
                a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
                a.advance == b.advance)
        << "U+" << std::hex << cp;
  }
}

// Cuts one glyph's pixels out of its atlas, so that two atlases can be compared even where they
// place the glyph differently. The corner is stored as a fraction of the atlas, hence the
// rounding: a column 7 that comes back as 6.9999 must not become 6.
std::vector<uint8_t> texels(const FontAtlas& atlas, const Glyph& g) {
  std::vector<uint8_t> out;
  const int x0 = static_cast<int>(std::lround(g.u0 * static_cast<float>(atlas.width())));
  const int y0 = static_cast<int>(std::lround(g.v0 * static_cast<float>(atlas.height())));
  // Texels are one byte each, row by row: in an atlas 512 wide, x 5 of row 2 is at 2 * 512 + 5 =
  // 1029. The rectangle is not checked against the atlas.
  for (int y = y0; y < y0 + static_cast<int>(g.height); ++y)
    for (int x = x0; x < x0 + static_cast<int>(g.width); ++x)
      out.push_back(atlas.pixels()[y * atlas.width() + x]);
  return out;
}

TEST(FontAtlas, TheBuildsAtlasHoldsTheFontsGlyphsAndEveryCharacterOfTheScene) {
  FontAtlas baked, built;
  ASSERT_EQ(FontBaker::bakeFile(kFontFile, FontBaker::defaultCodepoints(), baked), "");
  ASSERT_EQ(built.load(LL_FONT_ATLAS), "");
  EXPECT_LT(built.height(), built.width()) << "only the rows the glyphs fill";
  for (uint32_t cp : FontBaker::defaultCodepoints()) {
    // Metrics and pixels are compared but not the texture coordinates, so a different packing in
    // the built file still passes.
    const Glyph &a = built.glyph(cp), &b = baked.glyph(cp);
    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
                a.advance == b.advance && texels(built, a) == texels(baked, b))
        << "U+" << std::hex << cp;
  }
  for (const char* dir : {"/data/scenes", "/data/prefabs"})
    for (const auto& file : std::filesystem::directory_iterator(std::string(LL_SOURCE_DIR) + dir)) {
      const std::vector<uint8_t> bytes = readBytes(file.path().string());
      const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      // The loop has no step of its own: next() moves i past the character it decodes.
      for (size_t i = 0; i < text.size();) {
        const uint32_t cp = FontAtlas::next(text, i);
        // Control characters such as line breaks need no glyph, and '?' would fail the check
        // below, being the fallback itself.
        if (cp < 32 || cp == '?') continue;
        // Addresses are compared, not contents: glyph() returns a reference to the '?' entry for a
        // code point the atlas lacks, so the same address means the character is missing.
        EXPECT_NE(&built.glyph(cp), &built.glyph('?')) << file.path() << " U+" << std::hex << cp;
      }
    }
}

// Keeps one good atlas in small_ and its encoded form in bytes_, which the tests damage. small_ is
// never changed, so fresh() can undo the damage at any time.
class DamagedAtlas : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<uint8_t> font = readBytes(kFontFile);
    ASSERT_EQ(FontBaker::bake(font, {'?', 'A', ' '}, small_), "");
    fresh();
  }
  void fresh() { bytes_ = small_.encode(); }
  // Overwrites four bytes, lowest first: 0x44800000 at 8 stores 00, 00, 80, 44 in bytes 8 to 11.
  // The offset is not checked, so it must lie within bytes_.
  void put32(size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) bytes_[at + k] = static_cast<uint8_t>(v >> (8 * k));
  }
  FontAtlas small_;
  std::vector<uint8_t> bytes_;
};

TEST_F(DamagedAtlas, ARoundTripKeepsEverything) {
  FontAtlas copy;
  ASSERT_EQ(copy.decode(bytes_), "");
  expectSameAtlas(copy, small_);
  EXPECT_EQ(&copy.glyph(0x416), &copy.glyph('?')) << "only the code points asked for";
}

TEST_F(DamagedAtlas, IsRefusedWithAMessage) {
  // Offsets in the file: version 4, bake size 8, margin 12, width 16, height 20, glyph count 32, then 24
  // bytes a glyph from 36 (code point, advance, x, y, then the texel rectangle at +16): ' ', '?', 'A'.
  struct Case {
    const char* what;
    // Where value is written when keep is 0. Glyph offsets follow from the layout above: 52 is 36
    // + 16, the rectangle of the first glyph, and 60 is 36 + 24, the code point of the second, so
    // writing 'B' there removes the only '?'.
    size_t at;
    uint32_t value;
    // The table of three glyphs ends at 36 + 3 * 24 = 108, so 100 bytes cut into the last glyph,
    // while 20 stop short of the glyph count at 32.
    size_t keep;  // bytes kept, 0 for all
    const char* message;
  } cases[] = {
      {"truncated", 0, 0, 100, "damaged"},
      {"header only", 0, 0, 20, "not a font atlas"},
      {"foreign", 0, 0x46464947, 0, "not a font atlas"},
      {"other version", 4, 2, 0, "another version"},
      {"bake size out of range", 8, 0x44800000, 0, "another size"},  // 1024.0f
      {"margin of another size", 12, 4, 0, "another size"},
      {"count past the end", 32, 4, 0, "damaged"},
      {"huge atlas", 16, 1u << 30, 0, "damaged"},
      {"code point past the table", 36, 0x10FFFF, 0, "glyph 0"},
      {"rectangle past the atlas", 52, 0xFFFFu, 0, "glyph 0"},
      {"no question mark", 60, 'B', 0, "basic Latin"},
  };
  for (const Case& c : cases) {
    // Each case starts from undamaged bytes; otherwise an earlier fault could be the one reported.
    fresh();
    if (c.keep) bytes_.resize(c.keep);
    if (!c.keep) put32(c.at, c.value);
    FontAtlas atlas;
    const std::string error = atlas.decode(bytes_);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    // A refused file must leave nothing half-filled behind, and looking up a glyph must still work
    // and give an empty one.
    EXPECT_FALSE(atlas.loaded()) << c.what;
    EXPECT_EQ(atlas.glyph('A').width, 0) << c.what;
  }
}

// The page bakes smaller glyphs to download less: what text measures on screen must not change with it.
TEST_F(DamagedAtlas, ASmallerBakeKeepsItsSizeAndMeasuresTheSameOnScreen) {
  FontAtlas smaller, copy;
  ASSERT_EQ(FontBaker::bake(readBytes(kFontFile), {'?', 'A', ' '}, smaller, 32), "");
  ASSERT_EQ(copy.decode(smaller.encode()), "");
  expectSameAtlas(copy, smaller);
  EXPECT_EQ(copy.bakeSize(), 32);
  EXPECT_LT(copy.height(), small_.height());
  // Dividing by the bake size gives a width per unit of text size: 64 texels at size 32 and 128 at
  // size 64 both come to 2.
  const auto onScreen = [](const FontAtlas& atlas) { return atlas.measure("A A?") / atlas.bakeSize(); };
  EXPECT_NEAR(onScreen(copy), onScreen(small_), onScreen(small_) * 0.02);
  EXPECT_NE(FontBaker::bake(readBytes(kFontFile), {'?'}, smaller, 4), "");
}

TEST(FontBakerTool, BakesTheRangesAndTheTextsItIsGiven) {
  const auto dir = std::filesystem::temp_directory_path() / ("ll-font-baker-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto texts = dir / "texts.json", out = dir / "out.atlas";
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // the tool reads it.
  std::ofstream(texts) << "{\"text\": \"\xD0\x96\xE2\x86\x90\"}";  // Ж←
  const std::string command = std::string(LL_FONT_BAKER_TOOL) + " " + kFontFile + " " + out.string() +
                              " --codepoints 32-126 --texts " + texts.string() + " --size 32";
  ASSERT_EQ(std::system(command.c_str()), 0);
  FontAtlas atlas;
  ASSERT_EQ(atlas.load(out.string()), "");
  // Both letters of the texts file lie outside 32-126, so only --texts can have brought them in.
  // 0xE9 is 233, in neither source, and must resolve to this fallback.
  const Glyph* missing = &atlas.glyph('?');
  EXPECT_NE(&atlas.glyph('A'), missing);
  EXPECT_NE(&atlas.glyph(0x416), missing) << "the texts' letters";
  EXPECT_NE(&atlas.glyph(0x2190), missing) << "the texts' letters";
  EXPECT_EQ(&atlas.glyph(0xE9), missing) << "Latin-1 was not asked for";
  EXPECT_EQ(atlas.bakeSize(), 32);
  // A range that runs backwards must make the tool fail. This comes last because it names the same
  // output file that was loaded above.
  EXPECT_NE(std::system((std::string(LL_FONT_BAKER_TOOL) + " " + kFontFile + " " + out.string() +
                         " --codepoints 99-98 2>/dev/null")
                            .c_str()),
            0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ll
