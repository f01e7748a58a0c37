// HttpServer — carries the services API over HTTP (cpp-httplib), and serves the browser page's folder
// from the same origin when given one.
#pragma once
#include <atomic>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace ll {

class ServicesApi;

class HttpServer {
 public:
  struct Options {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0: any free port (see port())
    std::string webDir;
    size_t threads = 64;  // each serves one connection at a time
    size_t maxBody = 256 * 1024;
  };
  // Binds at once; throws std::runtime_error when the address cannot be had.
  HttpServer(ServicesApi& api, Options options);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  int port() const { return port_; }
  void run();   // serves until stop()
  void stop();  // from any thread, also before run() has begun: run() then returns at once

 private:
  ServicesApi& api_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::atomic<bool> stopping_{false}, running_{false};
};

}  // namespace ll
