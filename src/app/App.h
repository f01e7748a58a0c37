// App — the lumberlanes command line: sim, bot, play, --help, --version.
#pragma once

namespace ll {

int runApp(int argc, char** argv);

}  // namespace ll
