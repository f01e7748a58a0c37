// TestSupport — shared helpers for the tests: behaviour registration and temporary folders.
#include "support/TestSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "support/FixtureBehaviours.h"

namespace ll::test {

void registerAll() {
  registerFixtureBehaviours();
}

namespace {
struct TempDirs {
  std::vector<std::filesystem::path> made;
  ~TempDirs() {
    std::error_code ec;
    // The error_code overload reports a failure in ec instead of throwing, which in a destructor
    // would end the program.
    for (auto& p : made) std::filesystem::remove_all(p, ec);
  }
};
TempDirs& tempDirs() {
  static TempDirs dirs;
  return dirs;
}
}  // namespace

std::string tempDir(const std::string& label) {
  // One counter serves all labels: if the first two calls in process 41 are for "engine" and
  // "save", they give ll-engine-41-0 and ll-save-41-1.
  static int counter = 0;
  auto base = std::filesystem::temp_directory_path() /
              ("ll-" + label + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Process ids are reused, so a run that ended without cleaning up may have left this folder
  // behind.
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  tempDirs().made.push_back(base);
  return base.string();
}

std::string sourcePath(const std::string& relative) {
  return std::string(LL_SOURCE_DIR) + "/" + relative;
}

}  // namespace ll::test
