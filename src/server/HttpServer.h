// HttpServer — carries the services API over HTTP (cpp-httplib), and serves the browser page's folder
// from the same origin when given one.
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace ll {

class ServicesApi;
class StaticSite;

class HttpServer {
 public:
  struct Options {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0: any free port (see port())
    std::string webDir;
    size_t threads = 64;  // each serves one connection at a time
    size_t maxBody = 256 * 1024;
  };
  // Binds and serves on a thread of its own; throws std::runtime_error when the address cannot be had.
  HttpServer(ServicesApi& api, Options options);
  ~HttpServer();  // stops
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  int port() const { return port_; }
  void wait();  // until stopped
  void stop();  // from any thread, any number of times

 private:
  void servePage(const httplib::Request& req, httplib::Response& res) const;

  ServicesApi& api_;
  std::unique_ptr<StaticSite> site_;  // with a page folder only
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable ended_;
  bool finished_ = false;
  std::thread serving_;
};

}  // namespace ll
