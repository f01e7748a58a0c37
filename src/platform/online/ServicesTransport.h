// ServicesTransport — how the server's client reaches the server: one HTTP request at a time, answered
// later on the transport's own thread (a worker natively, the page's loop in a browser), and tasks run
// later on that same thread (backoff, polling).
#pragma once
#include <functional>
#include <string>

namespace ll {

struct ServicesRequest {
  std::string method;  // "GET" | "POST" | "PUT"
  std::string target;  // the path and query, "/v1/..."
  std::string body;
  std::string contentType;  // for a body: "application/json" or "application/octet-stream"
  std::string token;        // "" or the account's secret, sent as "Authorization: Bearer TOKEN"
};

struct ServicesResponse {
  int status = 0;  // 0: no answer (no network, refused connection, timeout)
  std::string body;
  double retryAfter = 0;  // seconds, from the Retry-After header; 0 when none
};

class ServicesTransport {
 public:
  using Answer = std::function<void(ServicesResponse response)>;
  virtual ~ServicesTransport() = default;
  // Never answers inside the call; the answer comes once, on the transport's thread.
  virtual void send(ServicesRequest request, Answer answer) = 0;
  // Runs `task` once, `seconds` from now, on the transport's thread.
  virtual void later(double seconds, std::function<void()> task) = 0;
  // Returns once nothing runs any more: no answer and no task comes after it. Idempotent.
  virtual void stop() = 0;
};

}  // namespace ll
