// BoardWindows — the boards' time windows: UTC days, ISO weeks (from Monday 00:00 UTC) and all time.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "server/Storage.h"

namespace ll {

inline constexpr std::array<BoardWindow, 3> kBoardWindows = {BoardWindow::day, BoardWindow::week,
                                                             BoardWindow::all};

// The start of the window that holds `time` (seconds since 1970, UTC); 0 for all time.
int64_t windowStart(BoardWindow window, int64_t time);
const char* windowName(BoardWindow window);  // "day", "week", "all"
std::optional<BoardWindow> windowNamed(std::string_view name);

}  // namespace ll
