// SimCommand — `lumberlanes sim`: the game headless, driven by console commands from a script or
// standard input, one JSON reply per command on standard output.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace ll {

inline constexpr const char* kSimUsage =
    "lumberlanes sim [--scene FILE] [--seed N] [--prefs FILE] [--script FILE]";

// Exit status: 0 when every command succeeded, 1 when any failed, 2 for bad arguments or a scene
// that does not load. `args` are the words after "sim".
int runSim(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace ll
