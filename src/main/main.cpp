// main — the lumberlanes binary: dispatches to its subcommands.
#include "app/App.h"
#ifdef LL_HAVE_DESKTOP
#include "platform/desktop/DesktopApp.h"
#endif
#ifdef LL_HAVE_SERVER
#include "server/ServeCommand.h"
#endif

int main(int argc, char** argv) {
#ifdef LL_HAVE_DESKTOP
  ll::setPlayCommand(ll::runDesktop);
#endif
#ifdef LL_HAVE_SERVER
  ll::setServeCommand(ll::runServe);
#endif
  return ll::runApp(argc, argv);
}
