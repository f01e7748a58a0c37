// DefaultScene — where the game's own scene file is when no --scene names one.
#include "platform/common/DefaultScene.h"

#include <filesystem>

namespace ll {

namespace fs = std::filesystem;

std::string defaultScenePath() {
  const fs::path relative = fs::path("data") / "scenes" / "Game.json";
  std::error_code ec;
  const fs::path binary = fs::read_symlink("/proc/self/exe", ec);
  if (!ec)
    for (fs::path dir = binary.parent_path(); !dir.empty(); dir = dir.parent_path()) {
      if (fs::is_regular_file(dir / relative, ec)) return (dir / relative).string();
      if (dir == dir.root_path()) break;
    }
  if (fs::is_regular_file(relative, ec)) return fs::absolute(relative, ec).string();
  return {};
}

}  // namespace ll
