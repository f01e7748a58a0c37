// App — the lumberlanes command line: sim, bot, play, --help, --version.
#include "app/App.h"

#include <cstdio>

namespace ll {

int runApp(int, char**) {
  std::puts("lumberlanes " LL_VERSION);
  return 0;
}

}  // namespace ll
