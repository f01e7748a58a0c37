// main — the lumberlanes binary: dispatches to its subcommands.
#include <string>
#include <vector>

#include "app/App.h"
#ifdef LL_HAVE_DESKTOP
#include "platform/desktop/DesktopApp.h"
#endif

// Installs the desktop play command where that is built in, then lets runApp decide the exit code.
int main(int argc, char** argv) {
#ifdef LL_HAVE_DESKTOP
  ll::setPlayCommand([program = argv[0]](const std::vector<std::string>& args) {
    // A writable copy, since argv takes char* and args is const; it lives until runDesktop
    // returns.
    std::vector<std::string> words(args);
    std::vector<char*> argvOut{program};
    for (std::string& word : words) argvOut.push_back(word.data());
    return ll::runDesktop(static_cast<int>(argvOut.size()), argvOut.data());
  });
#endif
  return ll::runApp(argc, argv);
}
