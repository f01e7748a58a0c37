// HttpTransport — the services server reached with cpp-httplib on a worker thread of its own.
#include "platform/online/HttpTransport.h"

#include <httplib.h>

#include <cstdlib>

namespace ll {

// One trailing slash is cut, because a request's target brings its own leading slash, as in
// /v1/players. The url must not be empty: back() reads its last character.
HttpTransport::HttpTransport(const std::string& url)
    : client_(std::make_unique<httplib::Client>(url.back() == '/' ? url.substr(0, url.size() - 1) : url)) {
  client_->set_connection_timeout(3, 0);
  client_->set_read_timeout(10, 0);
  client_->set_write_timeout(10, 0);
  client_->set_keep_alive(true);
}

HttpTransport::~HttpTransport() {
  stop();
}

void HttpTransport::send(ServicesRequest request, Answer answer) {
  worker_.schedule(0, [this, request = std::move(request), answer = std::move(answer)] {
    if (stopping_) return;
    httplib::Headers headers;
    if (!request.token.empty()) headers.emplace("Authorization", "Bearer " + request.token);
    const char* path = request.target.c_str();
    httplib::Result result = request.method == "GET" ? client_->Get(path, headers)
                             : request.method == "PUT"
                                 ? client_->Put(path, headers, request.body, request.contentType.c_str())
                                 : client_->Post(path, headers, request.body, request.contentType.c_str());
    // With no result the response goes out as constructed, so a failed connection is still
    // answered.
    ServicesResponse response;
    if (result) {
      response.status = result->status;
      response.body = std::move(result->body);
      // atof gives 0 for a value that is not a number, such as the date form of this header.
      if (result->has_header("Retry-After"))
        response.retryAfter = std::atof(result->get_header_value("Retry-After").c_str());
    }
    // Looked at again, since a stop can come while the request blocks.
    if (!stopping_) answer(std::move(response));
  });
}

void HttpTransport::later(double seconds, std::function<void()> task) {
  worker_.schedule(seconds, [this, task = std::move(task)] {
    if (!stopping_) task();
  });
}

// A request on its way is cut off (its socket shut), so a stop waits for no timeout.
void HttpTransport::stop() {
  // Set before the socket is shut, so the request that fails for it finds the flag and gives no
  // answer.
  stopping_ = true;
  client_->stop();
  worker_.stop();
}

}  // namespace ll
