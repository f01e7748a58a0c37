// DesktopOptions — the command line of the desktop window:
// [--scene FILE] [--prefs FILE] [--size WxH] [--fullscreen] [--screenshot FILE --after SECONDS] [--script
// FILE] [--verbose] [--services URL]
#pragma once
#include <string>
#include <vector>

namespace ll {

struct DesktopOptions {
  std::string scene;  // empty: the game's own scene (see DefaultScene)
  std::string prefs;  // empty: the user's data folder
  int width = 540, height = 960;
  bool fullscreen = false;
  std::string screenshot;  // saved, and the window closed, once `after` seconds have run
  double after = 0;
  std::string script;
  bool verbose = false;  // the log's lines on the terminal too, not only in its file
  std::string services;  // a services server's address: its boards instead of this device's best

  // Empty on success, else what is wrong in one sentence. Arguments start after the subcommand.
  static std::string parse(const std::vector<std::string>& args, DesktopOptions& out);
};

}  // namespace ll
