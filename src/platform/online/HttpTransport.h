// HttpTransport — how a window, the bot or a test reaches the services server: cpp-httplib on a worker
// thread of its own, one connection kept open between requests.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/online/ServicesTransport.h"
#include "platform/standin/TimedWorker.h"

namespace httplib {
class Client;
}

namespace ll {

class HttpTransport : public ServicesTransport {
 public:
  // `url` as `serverAddressProblem` (platform/common/ServicesNetwork.h) lets it through.
  explicit HttpTransport(const std::string& url);
  ~HttpTransport() override;
  HttpTransport(const HttpTransport&) = delete;
  HttpTransport& operator=(const HttpTransport&) = delete;

  void send(ServicesRequest request, Answer answer) override;
  void later(double seconds, std::function<void()> task) override;
  void stop() override;

 private:
  std::unique_ptr<httplib::Client> client_;  // used on the worker only, stopped from anywhere
  std::atomic<bool> stopping_{false};
  TimedWorker worker_;  // last: it stops before the client goes
};

}  // namespace ll
