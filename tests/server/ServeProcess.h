// ServeProcess — the real `lumberlanes serve` in a process of its own on 127.0.0.1, for tests that kill it
// or that must not share a process with it (a game played in the test, while the server replays others).
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace ll::test {

// A port the system had free a moment ago (another program could take it before the server does).
int freePort();

class ServeProcess {
 public:
  // `extra`: more of serve's options (--scene FILE, …).
  ServeProcess(const std::string& db, int port, const std::vector<std::string>& extra = {});
  ~ServeProcess();  // SIGKILL
  ServeProcess(const ServeProcess&) = delete;
  ServeProcess& operator=(const ServeProcess&) = delete;
  bool ready() const;  // waits (5 s at most) until it answers /v1/health
  void kill(int signal);
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  pid_t pid_ = -1;
  int port_;
};

}  // namespace ll::test
