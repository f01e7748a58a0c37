// main — the lumberlanes binary: dispatches to its subcommands.
#include "app/App.h"

int main(int argc, char** argv) {
  return ll::runApp(argc, argv);
}
