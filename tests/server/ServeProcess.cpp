// ServeProcess — a real `lumberlanes serve` process on 127.0.0.1, for tests that kill it or run several.
#include "server/ServeProcess.h"

#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

// Runs the server program as a child process on a loopback port and ends it with a signal. pid_
// carries the state: above zero while there is a child, -1 after a failed start or once the child
// is reaped. Call ready() before sending requests, since the constructor does not wait for the
// server to listen.
extern char** environ;

namespace ll::test {

// A port the system had free a moment ago (another program could take it before the server does).
int freePort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // The port is still 0 here, which asks the system to choose one; getsockname() then tells which
  // it was.
  const bool ok = bind(s, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                  getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0;
  close(s);
  return ok ? ntohs(address.sin_port) : 0;
}

ServeProcess::ServeProcess(const std::string& db, int port) : port_(port) {
  const std::string bin = std::string(LL_BINARY_DIR) + "/lumberlanes";
  const std::string listen = "127.0.0.1:" + std::to_string(port);
  std::vector<std::string> words = {bin,
                                    "serve",
                                    "--listen",
                                    listen,
                                    "--db",
                                    db,
                                    "--scene",
                                    std::string(LL_SOURCE_DIR) + "/data/scenes/Game.json",
                                    "--address-rate",
                                    "100000"};
  // These pointers lead into the strings of words, which must therefore be complete by now and
  // outlive the spawn.
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  if (posix_spawn(&pid_, bin.c_str(), &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&files);
}

bool ServeProcess::ready() const {
  httplib::Client c("127.0.0.1", port_);
  // 500 tries with pauses of 10 ms make about five seconds; a failed start ends the loop at once.
  for (int i = 0; i < 500 && pid_ > 0; ++i) {
    if (auto r = c.Get("/v1/health"); r && r->status == 200) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void ServeProcess::kill(int signal) {
  if (pid_ <= 0) return;
  ::kill(pid_, signal);
  // Waiting reaps the child, so it is gone when this returns, and -1 turns a later kill() into
  // nothing.
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace ll::test
