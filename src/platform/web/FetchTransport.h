// FetchTransport — how the page reaches the services server: the browser's fetch, answered on the
// page's own loop, and its timers for what comes later. The page has no threads: nothing here waits.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/online/ServicesTransport.h"

namespace ll {

class FetchTransport : public ServicesTransport {
 public:
  // `origin`: "" for the one the page came from; `timeoutSeconds`: a request unanswered by then got no
  // answer.
  explicit FetchTransport(std::string origin = "", double timeoutSeconds = 10);
  ~FetchTransport() override;
  FetchTransport(const FetchTransport&) = delete;
  FetchTransport& operator=(const FetchTransport&) = delete;

  void send(ServicesRequest request, Answer answer) override;
  void later(double seconds, std::function<void()> task) override;
  void stop() override;  // answers and tasks still on their way find it stopped and do nothing

 private:
  std::string origin_;
  double timeoutSeconds_;
  std::shared_ptr<bool> live_ = std::make_shared<bool>(true);
};

}  // namespace ll
