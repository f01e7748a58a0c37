// Reply — the console's JSON replies, and how engine values are written in them.
#include "app/Reply.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace ll {

Json okReply() {
  return Json{{"ok", true}};
}

Json errorReply(const std::string& message) {
  return Json{{"ok", false}, {"error", message}};
}

double number(float value) {
  if (!std::isfinite(value) || value == 0) return 0;  // and -0 reads as 0
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text - 1, value);
  if (ec != std::errc()) return value;
  *end = '\0';
  return std::strtod(text, nullptr);
}

Json vec3(Vec3 v) {
  return Json::array({number(v.x), number(v.y), number(v.z)});
}

std::string replyLine(const Json& reply) {
  return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace ll
