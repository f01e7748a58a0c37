// HttpServer — carries the services API over HTTP (cpp-httplib), and serves the browser page's folder
// from the same origin when given one.
#include "server/HttpServer.h"

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "server/ServicesApi.h"
#include "server/StaticSite.h"

namespace ll {

namespace {

void errorBody(httplib::Response& res, const std::string& message) {
  res.set_content(nlohmann::json{{"error", message}}.dump(), "application/json");  // our own texts
}

// httplib answers some faults itself (a body over the limit, a request it cannot read); they get the
// API's error form too.
void fillError(const httplib::Request&, httplib::Response& res) {
  if (!res.body.empty()) return;
  switch (res.status) {
    case 413:
      errorBody(res, "the body is larger than 256 KB");
      break;
    case 404:
      errorBody(res, "no such call");
      break;
    default:
      errorBody(res, "bad request");
  }
}

}  // namespace

HttpServer::HttpServer(ServicesApi& api, Options options)
    : api_(api), server_(std::make_unique<httplib::Server>()) {
  auto& s = *server_;
  const size_t threads = options.threads;
  s.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  s.set_payload_max_length(options.maxBody);
  s.set_read_timeout(10, 0);
  s.set_write_timeout(10, 0);
  s.set_keep_alive_timeout(5);
  s.set_keep_alive_max_count(1000);
  // Small answers on kept-alive connections: without this each one waits out the peer's delayed ACK.
  s.set_tcp_nodelay(true);
  // The API's answers are never kept; the page's files say for themselves (StaticSite).
  s.set_default_headers({{"X-Content-Type-Options", "nosniff"}});
  s.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.has_header("Cache-Control")) res.set_header("Cache-Control", "no-store");
  });
  if (!options.webDir.empty()) site_ = std::make_unique<StaticSite>(options.webDir);
  const auto serve = [this](const httplib::Request& req, httplib::Response& res) {
    ApiRequest request{req.method, req.path,       {}, req.get_header_value("Authorization"),
                       req.body,   req.remote_addr};
    // From the address alone: httplib would also read a form-encoded body into the parameters.
    const auto mark = req.target.find('?');
    httplib::Params query;
    if (mark != std::string::npos) httplib::detail::parse_query_text(req.target.substr(mark + 1), query);
    for (const auto& [name, value] : query) request.query.emplace_back(name, value);
    const ApiResponse out = api_.handle(request);
    res.status = out.status;
    for (const auto& [name, value] : out.headers) res.set_header(name, value);
    res.set_content(out.body, out.contentType);
  };
  s.Get("/v1/.*", serve);
  s.Post("/v1/.*", serve);
  s.Put("/v1/.*", serve);
  // The page needs nothing of the API to load: with the database away it still starts, and plays on its own.
  if (site_)
    s.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { servePage(req, res); });
  s.set_error_handler(fillError);
  s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.status = 500;
    errorBody(res, "internal error");
  });
  if (options.port == 0)
    port_ = s.bind_to_any_port(options.host);
  else if (s.bind_to_port(options.host, options.port))
    port_ = options.port;
  if (port_ <= 0)
    throw std::runtime_error("cannot listen on " + options.host + ":" + std::to_string(options.port));
  serving_ = std::thread([this] {
    server_->listen_after_bind();
    std::lock_guard lock(mutex_);
    finished_ = true;
    ended_.notify_all();
  });
}

void HttpServer::servePage(const httplib::Request& req, httplib::Response& res) const {
  StaticSite::Answer out =
      site_->serve({req.path, req.get_header_value("Accept-Encoding"), req.get_header_value("If-None-Match"),
                    req.get_header_value("If-Modified-Since")});
  res.status = out.status;
  for (const auto& [name, value] : out.headers) res.set_header(name, value);
  if (out.status == 304) return;
  if (out.status != 200) return res.set_content(out.body, out.contentType);
  // Given as a provider of known length, the body goes out as it is: httplib would compress a text body
  // given whole once more, over the .br or .gz chosen here.
  auto body = std::make_shared<const std::string>(std::move(out.body));
  res.set_content_provider(
      body->size(), out.contentType, [body](size_t offset, size_t length, httplib::DataSink& sink) {
        return sink.write(body->data() + offset, std::min(length, body->size() - offset));
      });
}

HttpServer::~HttpServer() {
  stop();
  serving_.join();
}

void HttpServer::wait() {
  std::unique_lock lock(mutex_);
  ended_.wait(lock, [&] { return finished_; });
}

// httplib ignores a stop that comes before its loop has begun, so it is repeated until the loop has ended.
void HttpServer::stop() {
  std::unique_lock lock(mutex_);
  while (!ended_.wait_for(lock, std::chrono::milliseconds(2), [&] { return finished_; })) server_->stop();
}

}  // namespace ll
