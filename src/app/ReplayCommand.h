// ReplayCommand — `lumberlanes replay FILE`: plays a recorded game again headless and says whether it
// came to the result it recorded.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace ll {

inline constexpr const char* kReplayUsage = "lumberlanes replay FILE [--scene FILE]";

// One JSON line on `out`. Exit status 0 when the result matches, 1 when it differs, 2 for a file that is
// damaged, of another format version or of another scene (and for bad arguments).
int runReplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ll
