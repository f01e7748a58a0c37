// WebMain — the browser page's entry point: the game's behaviours registered, then the page runs.
#include "game/GameBehaviours.h"
#include "platform/web/WebApp.h"

int main() {
  ll::registerGameBehaviours();
  return ll::WebApp::start();
}
