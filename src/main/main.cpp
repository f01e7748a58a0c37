// main — the lumberlanes binary: dispatches to its subcommands.
#include "app/App.h"
#ifdef LL_HAVE_DESKTOP
#include "platform/desktop/DesktopApp.h"
#endif

int main(int argc, char** argv) {
#ifdef LL_HAVE_DESKTOP
  ll::setPlayCommand(ll::runDesktop);
#endif
  return ll::runApp(argc, argv);
}
