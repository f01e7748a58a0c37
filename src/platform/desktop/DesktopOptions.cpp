// DesktopOptions — the command line of the desktop window.
#include "platform/desktop/DesktopOptions.h"

#include <cstdio>
#include <filesystem>

namespace ll {

namespace {

bool parseSize(const std::string& text, int& w, int& h) {
  char x = 0;
  int end = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%n", &w, &x, &h, &end) != 3 || (x != 'x' && x != 'X')) return false;
  return static_cast<size_t>(end) == text.size() && w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

bool parseSeconds(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end && *end == 0 && !text.empty() && out >= 0 && out < 1e6;
}

}  // namespace

std::string DesktopOptions::parse(int argc, char** argv, DesktopOptions& out) {
  out = DesktopOptions{};
  bool afterGiven = false;
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--fullscreen") {
      out.fullscreen = true;
      continue;
    }
    if (arg != "--scene" && arg != "--prefs" && arg != "--size" && arg != "--screenshot" &&
        arg != "--after" && arg != "--script")
      return "Unknown option " + arg + ".";
    if (i + 1 >= argc) return "The option " + arg + " needs a value.";
    std::string value = argv[++i];
    if (arg == "--scene") out.scene = value;
    if (arg == "--prefs") out.prefs = value;
    if (arg == "--script") out.script = value;
    if (arg == "--screenshot") out.screenshot = value;
    if (arg == "--size" && !parseSize(value, out.width, out.height))
      return "The size must look like 540x960.";
    if (arg == "--after") {
      if (!parseSeconds(value, out.after)) return "--after needs a number of seconds.";
      afterGiven = true;
    }
  }
  if (afterGiven && out.screenshot.empty()) return "--after goes with --screenshot FILE.";
  return "";
}

std::string DesktopOptions::defaultScene(const std::string& programPath) {
  namespace fs = std::filesystem;
  const fs::path relative = fs::path("data") / "scenes" / "Game.json";
  std::error_code ec;
  if (fs::exists(relative, ec)) return relative.string();
  fs::path dir = fs::absolute(programPath, ec).parent_path();
  for (int up = 0; up < 4 && !dir.empty(); ++up, dir = dir.parent_path())
    if (fs::exists(dir / relative, ec)) return (dir / relative).string();
  return relative.string();
}

}  // namespace ll
