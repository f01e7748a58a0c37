// ServeCommand — `lumberlanes serve`: the game-services server on SQLite or PostgreSQL until stopped.
#include "server/ServeCommand.h"

#include <pthread.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <iostream>
#include <thread>

#include "game/services/GPGSIds.h"
#include "platform/common/DefaultScene.h"
#include "platform/common/OptionParser.h"
#include "server/CheckPool.h"
#include "server/GameReplayCheck.h"
#include "server/HttpServer.h"
#include "server/ServicesApi.h"
#include "server/SqlBackend.h"

namespace ll {

namespace {

// The last colon splits host from port, since an IPv6 host has colons of its own: "[::1]:8080"
// gives host "::1" and port 8080. An empty host is refused, and `out` is left as it was on
// failure.
bool readListen(const std::string& text, HttpServer::Options& out) {
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string host = text.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  double port = 0;
  // The port is read as a double, so the range is checked before the cast, and comparing with the
  // cast value turns away fractions such as 80.5.
  if (!OptionParser::readNumber(text.substr(colon + 1), port) || port < 0 || port > 65535 ||
      port != static_cast<int>(port))
    return false;
  out.host = host;
  out.port = static_cast<int>(port);
  return true;
}

std::string where(const std::string& db) {
  return db.rfind("sqlite:", 0) == 0 ? "SQLite " + db.substr(7) : "PostgreSQL";  // never the password
}

void say(const std::string& line) {
  std::cerr << "lumberlanes serve: " << line << std::endl;
}

}  // namespace

// Returns 2 for bad options or a missing scene, 1 when starting or running throws, and 0 after an
// ordinary stop.
int runServe(const std::vector<std::string>& args) {
  HttpServer::Options http;
  std::string db = "sqlite:lumberlanes-services.db";
  std::string scene;
  int workers = 2, queue = 256;
  double addressRate = 50;
  OptionParser options;
  options.value("--listen", "HOST:PORT", [&](const std::string& v) { return readListen(v, http); });
  options.text("--db", db);
  options.text("--web", http.webDir);
  options.text("--scene", scene);
  options.whole("--check-workers", workers, 1, 256);
  options.whole("--check-queue", queue, 1, 1000000);
  options.number("--address-rate", addressRate, 1, 1e9);
  const std::string error = options.parse(args);
  if (!error.empty()) {
    std::cerr << "lumberlanes serve: " << error << "\n";
    return 2;
  }
  if (scene.empty()) scene = defaultScenePath();
  if (scene.empty()) {
    say("data/scenes/Game.json was not found; name the game's scene with --scene");
    return 2;
  }
  // Signals are taken by one thread that waits for them; every thread started after this inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // sigwait needs its signals blocked; otherwise their default action would end the process before
  // `stopper` could stop the server in order.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  try {
    // Each object below holds references to earlier ones, so the order of these declarations
    // matters: they are destroyed in reverse, the server first and the storage last.
    auto storage = openStorage(db);
    GameReplayCheck replays(scene);
    CheckPool checks(*storage, replays,
                     {static_cast<size_t>(workers), static_cast<size_t>(queue), std::chrono::seconds(10),
                      std::chrono::seconds(1), say});
    ServicesApi::Options api;
    api.achievements = {GPGSIds::achievement_100_in_a_row, GPGSIds::achievement_woodcutter,
                        GPGSIds::achievement_twofaced, GPGSIds::achievement_collector,
                        GPGSIds::achievement_immortal};
    api.leaderboards = {GPGSIds::leaderboard_the_best_woodcutters};
    api.now = [] { return static_cast<int64_t>(std::time(nullptr)); };
    api.steady = [] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    api.log = say;
    api.addressRate = addressRate;
    // The burst is two seconds' worth of calls: the default rate of 50 allows 100 at once.
    api.addressBurst = 2 * addressRate;
    ServicesApi services(*storage, checks, api);
    HttpServer server(services, http);
    std::thread stopper([&] {
      int signal = 0;
      sigwait(&stopSignals, &signal);
      server.stop();
    });
    // The port is asked of the server because readListen accepts 0, which by socket convention
    // means any free port.
    say("listening on http://" + http.host + ":" + std::to_string(server.port()) + "/ (" + where(db) + ")");
    server.wait();
    // SIGTERM is blocked in that thread, so sigwait takes it and the process lives on. The join
    // must follow, as destroying a std::thread that is still joinable terminates the program.
    pthread_kill(stopper.native_handle(), SIGTERM);  // a stop that came from elsewhere ends the waiter too
    stopper.join();
    say("stopped");
    return 0;
  } catch (const std::exception& e) {
    say(e.what());
    return 1;
  }
}

}  // namespace ll
