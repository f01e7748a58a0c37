// ReplyMatch — whether a reply holds what a script expects of it, for the console's expect command.
#pragma once
#include <string>

#include "app/Reply.h"

namespace ll {

// "" when every key of the expected object is in the reply with an equal value, else the first
// difference in plain words. Objects inside are matched the same way (keys not named are free), arrays
// item by item, and numbers to within the precision of the engine's 32-bit floats.
std::string replyMismatch(const Json& expected, const Json& actual);

}  // namespace ll
