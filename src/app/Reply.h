// Reply — the console's JSON replies, and how engine values are written in them.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "host/Vec3.h"

namespace ll {

// Ordered, so every reply starts with "ok".
using Json = nlohmann::ordered_json;

Json okReply();
Json errorReply(const std::string& message);

// A float as the shortest decimal that reads back as the same float, so 0.1f is written 0.1.
double number(float value);
Json vec3(Vec3 v);

// The reply as one line of JSON; text that is not UTF-8 is replaced rather than thrown on.
std::string replyLine(const Json& reply);

}  // namespace ll
