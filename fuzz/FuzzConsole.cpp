// FuzzConsole — libFuzzer target for the console's script reader: any text run as a `sim` script on the
// game's scene answers each command with one reply and never brings the game down.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/SimCommand.h"

namespace fs = std::filesystem;

namespace {

// A script may ask for hours of play; past this many frames an input says nothing new, only slowly.
constexpr int64_t kMaxFrames = 5000;

// The frames a script asks for ("frames N", "wait S", each also after "expect"); past the limit, more.
int64_t framesAsked(std::string_view script) {
  int64_t total = 0;
  std::istringstream lines{std::string(script)};
  for (std::string line; std::getline(lines, line) && total <= kMaxFrames;) {
    const ll::CommandLine words(line);
    const size_t at = words.size() > 1 && words.word(0) == "expect" ? 1 : 0;
    if (words.size() < at + 2 || (words.word(at) != "frames" && words.word(at) != "wait")) continue;
    const double count = std::strtod(words.word(at + 1).c_str(), nullptr);
    const double frames = words.word(at) == "wait" ? count * 60 : count;
    if (!(frames >= 0 && frames <= kMaxFrames)) return kMaxFrames + 1;
    total += static_cast<int64_t>(frames) + 1;
  }
  return total;
}

std::string prefsPath() {
  return (fs::temp_directory_path() / ("lumberlanes-fuzz-console-" + std::to_string(::getpid()) + ".dat"))
      .string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  if (framesAsked(script) > kMaxFrames) return -1;
  static const std::string prefs = prefsPath();
  fs::remove(prefs);
  fs::remove(prefs + ".services");
  std::istringstream in{std::string(script)};
  std::ostringstream out, err;
  const std::vector<std::string> args = {"--scene", LL_SOURCE_DIR "/data/scenes/Game.json", "--prefs", prefs};
  ll::runSim(args, in, out, err);
  return 0;
}
