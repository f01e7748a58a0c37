// DisplayName — a player's chosen name: 1 to 20 printable characters, trimmed of white space around them.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ll {

// The name as stored, or nothing when `text` is not valid UTF-8, holds a control, format or separator
// character, or is empty or longer than 20 characters once trimmed. Markup and quotes are kept as they
// are: the name is text wherever it goes.
std::optional<std::string> displayName(std::string_view text);

}  // namespace ll
