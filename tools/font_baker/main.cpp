// ll_font_baker — bakes the font atlas at build time, so the game starts without baking it:
//   ll_font_baker FONT.ttf OUT.atlas [--codepoints 32-126,0x400-0x45F] [--texts FILE...] [--size PX]
// --codepoints replaces the desktop's set (ASCII, Latin-1, Cyrillic); --texts adds every character of
// the files (the scene's texts), which is how a download-sized build bakes only what it shows; --size
// bakes the glyphs at another pixel height than the desktop's 48.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "font_baker/FontBaker.h"
#include "platform/font/FontAtlas.h"

namespace {

bool readFile(const std::string& path, std::string& out) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

bool parseRanges(const std::string& text, std::vector<uint32_t>& out) {
  std::stringstream list(text);
  for (std::string range; std::getline(list, range, ',');) {
    const size_t dash = range.find('-', 1);
    try {
      const unsigned long first = std::stoul(range, nullptr, 0);
      const unsigned long last =
          dash == std::string::npos ? first : std::stoul(range.substr(dash + 1), nullptr, 0);
      if (last < first || last > ll::FontAtlas::kLastCodepoint) return false;
      for (unsigned long cp = first; cp <= last; ++cp) out.push_back(static_cast<uint32_t>(cp));
    } catch (const std::exception&) {
      return false;
    }
  }
  return true;
}

// Characters past the atlas' last code point would show as '?', so they are named.
void addCharacters(const std::string& path, const std::string& text, std::vector<uint32_t>& out) {
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = ll::FontAtlas::next(text, i);
    if (cp > ll::FontAtlas::kLastCodepoint)
      std::fprintf(stderr, "ll_font_baker: %s: U+%04X is past the atlas and shows as '?'\n", path.c_str(),
                   cp);
    else if (cp >= 32)
      out.push_back(cp);
  }
}

bool writeAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string temporary = path + ".part";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  return !ec;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "ll_font_baker: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3)
    return fail(
        "usage: ll_font_baker FONT.ttf OUT.atlas [--codepoints RANGES] [--texts FILE...] [--size PX]");
  const std::string fontPath = argv[1], outPath = argv[2];
  std::vector<uint32_t> codepoints = ll::FontBaker::defaultCodepoints();
  float size = ll::FontAtlas::kBakeSize;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--codepoints" && i + 1 < argc) {
      codepoints.clear();
      if (!parseRanges(argv[++i], codepoints)) return fail(std::string("bad code point ranges ") + argv[i]);
    } else if (arg == "--texts") {
      for (std::string text; i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--"; ++i) {
        if (!readFile(argv[i + 1], text)) return fail(std::string("cannot read ") + argv[i + 1]);
        addCharacters(argv[i + 1], text, codepoints);
      }
    } else if (arg == "--size" && i + 1 < argc) {
      char* end = nullptr;
      size = std::strtof(argv[++i], &end);
      if (*end != '\0') return fail(std::string("bad size ") + argv[i]);
    } else {
      return fail("unknown option " + arg);
    }
  }
  ll::FontAtlas atlas;
  if (std::string error = ll::FontBaker::bakeFile(fontPath, codepoints, atlas, size); !error.empty())
    return fail(error);
  if (!writeAtomically(outPath, atlas.encode())) return fail("cannot write " + outPath);
  return 0;
}
