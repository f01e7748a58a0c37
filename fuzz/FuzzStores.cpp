// FuzzStores — libFuzzer target for the real stores on both save files: the preference store and the
// services client open whatever bytes are on disk (as the game wires them), and what is saved after
// that is read back whole by the next start.
//
// An input is the preference file, optionally followed by a line "====" and the services file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/save/PrefStore.h"
#include "platform/common/EngineAssembly.h"
#include "platform/standin/StandInGameServices.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSeparator = "\n====\n";

const fs::path& folder() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("lumberlanes-fuzz-stores-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

void writeBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

std::unique_ptr<ll::EngineAssembly> start(const std::string& prefs) {
  ll::AssemblyDesc desc;
  desc.prefsPath = prefs;
  auto assembly = std::make_unique<ll::EngineAssembly>(std::move(desc));
  assembly->services().activate();
  assembly->services().authenticate({}, nullptr);
  return assembly;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  fs::remove_all(folder());
  fs::create_directories(folder());
  const std::string prefs = (folder() / "prefs.dat").string();
  const size_t cut = input.find(kSeparator);
  writeBytes(prefs, input.substr(0, cut == std::string_view::npos ? cut : cut + 1));
  if (cut != std::string_view::npos)
    writeBytes(ll::EngineAssembly::servicesPath(prefs), input.substr(cut + kSeparator.size()));
  {
    auto game = start(prefs);
    ll::PrefStore& store = game->prefs();
    const int32_t money = store.getInt("Money");
    store.setInt("Money", money == INT32_MAX ? 0 : money + 1);
    store.setString("FuzzProbe", std::string(input.substr(0, 16)));
    game->services().reportScore({}, 1000000, "fuzz-board", nullptr);
    game->services().reportProgress({}, "fuzz-achievement", 100, nullptr);
  }
  // What the first start saved, the next one finds: whatever it found on disk is never the end of saving.
  auto next = start(prefs);
  if (next->prefs().getString("FuzzProbe") != input.substr(0, 16)) std::abort();
  bool best = false;
  for (const auto& [board, score] : next->services().bestScores())
    best |= board == "fuzz-board" && score >= 1000000;
  if (!best) std::abort();
  return 0;
}
