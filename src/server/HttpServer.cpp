// HttpServer — carries the services API over HTTP (cpp-httplib), and serves the browser page's folder
// from the same origin when given one.
#include "server/HttpServer.h"

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "server/ServicesApi.h"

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
  s.set_default_headers({{"X-Content-Type-Options", "nosniff"}, {"Cache-Control", "no-store"}});
  if (!options.webDir.empty() && !s.set_mount_point("/", options.webDir))
    throw std::runtime_error("--web " + options.webDir + " is not a folder");
  s.set_file_extension_and_mimetype_mapping("webmanifest", "application/manifest+json");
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
