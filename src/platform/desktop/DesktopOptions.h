// DesktopOptions — the command line of the desktop window:
// [--scene FILE] [--prefs FILE] [--size WxH] [--fullscreen] [--screenshot FILE --after SECONDS] [--script
// FILE]
#pragma once
#include <string>

namespace ll {

struct DesktopOptions {
  std::string scene;  // empty: data/scenes/Game.json, looked for from here and above the program
  std::string prefs;  // empty: the user's data folder
  int width = 540, height = 960;
  bool fullscreen = false;
  std::string screenshot;  // saved, and the window closed, once `after` seconds have run
  double after = 0;
  std::string script;

  // Empty on success, else what is wrong in one sentence. Arguments start after the subcommand.
  static std::string parse(int argc, char** argv, DesktopOptions& out);
  // The default scene for a program at `programPath`: the first data/scenes/Game.json found in the
  // working folder or in one of the program's folders going up.
  static std::string defaultScene(const std::string& programPath);
};

}  // namespace ll
