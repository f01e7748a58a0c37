// ServeProcess — a real `lumberlanes serve` process on 127.0.0.1, for tests that kill it or run several.
#pragma once
#include <signal.h>
#include <sys/types.h>

#include <string>

namespace ll::test {

// A port the system had free a moment ago (another program could take it before the server does).
int freePort();

class ServeProcess {
 public:
  // Starts the server of this build on `db`; its output is thrown away.
  ServeProcess(const std::string& db, int port);
  ~ServeProcess() { kill(SIGKILL); }
  ServeProcess(const ServeProcess&) = delete;
  ServeProcess& operator=(const ServeProcess&) = delete;

  bool ready() const;  // answers its health call within five seconds
  void kill(int signal);
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_;
};

}  // namespace ll::test
