// FuzzScene — libFuzzer target for the scene loader: one of the game's scene or prefab files replaced by
// the input, the scene that uses it loaded, and a short game played on whatever loads.
//
// An input is "<file under data/>\n<its new text>", e.g. "prefabs/lane.json\n{...}"; an input naming no
// file of the game is loaded as a scene of its own.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include "fault/ShortGame.h"
#include "game/GameBehaviours.h"
#include "platform/headless/HeadlessRunner.h"

namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

// A private copy of data/ that every input changes one file of, and the text each file had.
struct Scratch {
  fs::path root;
  std::map<std::string, std::string> files;  // "scenes/Game.json" -> its text

  Scratch() {
    root = fs::temp_directory_path() / ("lumberlanes-fuzz-scene-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::copy(fs::path(LL_SOURCE_DIR) / "data", root, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(root))
      if (entry.is_regular_file() && entry.path().extension() == ".json")
        files[fs::relative(entry.path(), root).string()] = readBytes(entry.path());
  }
  ~Scratch() { fs::remove_all(root); }
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

// The scene a changed file is played in: a scene itself, else the game, which includes every prefab.
std::string sceneFor(const std::string& file) {
  return file.rfind("scenes/", 0) == 0 ? file : "scenes/Game.json";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ll::registerGameBehaviours();
  scratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  Scratch& s = scratch();
  const size_t newline = input.find('\n');
  std::string file = newline == std::string_view::npos ? "" : std::string(input.substr(0, newline));
  std::string_view text = input.substr(newline == std::string_view::npos ? 0 : newline + 1);
  if (!s.files.count(file)) {
    file = "scenes/Fuzz.json";
    text = input;
  }
  writeBytes(s.root / file, text);
  fs::remove(s.root / "prefs.dat");
  fs::remove(s.root / "prefs.dat.services");
  {
    ll::HeadlessDesc desc;
    desc.scenePath = (s.root / sceneFor(file)).string();
    desc.prefsPath = (s.root / "prefs.dat").string();
    desc.adsAuto = true;
    desc.transcript = false;
    ll::HeadlessRunner host(desc);
    if (host.load().ok) ll::test::playShortGame(host);
  }
  auto original = s.files.find(file);
  if (original != s.files.end())
    writeBytes(s.root / file, original->second);
  else
    fs::remove(s.root / file);
  return 0;
}
