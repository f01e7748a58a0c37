// main — the lumberlanes binary: dispatches to its subcommands.
#include "app/App.h"
#ifdef LL_HAVE_DESKTOP
#include "platform/desktop/DesktopApp.h"
#endif
#ifdef LL_HAVE_SERVER
#include "server/ServeCommand.h"
#endif
#ifdef LL_HAVE_ONLINE
#include "platform/common/ServicesNetwork.h"
#include "platform/online/HttpTransport.h"
#endif

// Installs the hooks this build was compiled with (the services transport, desktop play, the
// server command) before handing over to runApp, so that they are in place when it runs; its
// result is the exit code.
int main(int argc, char** argv) {
#ifdef LL_HAVE_ONLINE
  ll::setServicesNetwork([](const std::string& url) -> std::unique_ptr<ll::ServicesTransport> {
    return std::make_unique<ll::HttpTransport>(url);
  });
#endif
#ifdef LL_HAVE_DESKTOP
  ll::setPlayCommand(ll::runDesktop);
#endif
#ifdef LL_HAVE_SERVER
  ll::setServeCommand(ll::runServe);
#endif
  return ll::runApp(argc, argv);
}
