// WebServices — whether the page plays with the boards of the server that served it.
#include "platform/web/WebServices.h"

#include <emscripten.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/common/ServicesNetwork.h"
#include "platform/web/FetchTransport.h"

namespace ll {

namespace {

// The page waits for this answer before it opens: a static host's "not found" comes at once, and one
// that says nothing is not worth a longer wait.
constexpr double kProbeSeconds = 3;

// `lumberlanes serve` marks the pages it serves with this cookie. Any other host is not asked: its "not
// found" would be an error in every visitor's console.
// clang-format off
EM_JS(int, servedByServer, (), {
  return document.cookie.split("; ").indexOf("lumberlanes-services=1") >= 0 ? 1 : 0;
});
// clang-format on

}  // namespace

void WebServices::probe(std::function<void(bool server)> then) {
  setServicesNetwork([](const std::string& origin) { return std::make_unique<FetchTransport>(origin); });
  if (!servedByServer()) return then(false);
  auto transport = std::make_shared<FetchTransport>("", kProbeSeconds);
  ServicesRequest health;
  health.method = "GET";
  health.target = "/v1/health";
  transport->send(std::move(health), [transport, then = std::move(then)](ServicesResponse response) {
    const auto body = nlohmann::json::parse(response.body, nullptr, false);
    const bool server =
        response.status == 200 && body.is_object() && body.contains("status") && body["status"] == "ok";
    then(server);
  });
}

}  // namespace ll
