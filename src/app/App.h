// App — the lumberlanes command line: sim, bot, play, serve, --help, --version.
#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace ll {

// The window is a separate library that only desktop builds link; it hands its entry point in here.
using PlayCommand = std::function<int(const std::vector<std::string>& args)>;
void setPlayCommand(PlayCommand play);
// The game-services server is a library of its own on top of this one; it hands its entry point in too.
void setServeCommand(PlayCommand serve);

int runApp(int argc, char** argv);
// The same with the words after the program's name and the streams given, so tests can run it.
int runApp(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace ll
