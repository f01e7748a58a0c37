// BoardWindows — the boards' time windows: UTC days, ISO weeks (from Monday 00:00 UTC) and all time.
#include "server/BoardWindows.h"

namespace ll {

namespace {

constexpr int64_t kDay = 86400;

int64_t floorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

int64_t windowStart(BoardWindow window, int64_t time) {
  const int64_t day = floorDiv(time, kDay);
  switch (window) {
    case BoardWindow::day:
      return day * kDay;
    case BoardWindow::week: {
      // 1970-01-01 was a Thursday, three days after a Monday.
      const int64_t sinceMonday = day + 3 - floorDiv(day + 3, 7) * 7;
      return (day - sinceMonday) * kDay;
    }
    case BoardWindow::all:
      break;
  }
  return 0;
}

const char* windowName(BoardWindow window) {
  switch (window) {
    case BoardWindow::day:
      return "day";
    case BoardWindow::week:
      return "week";
    case BoardWindow::all:
      break;
  }
  return "all";
}

std::optional<BoardWindow> windowNamed(std::string_view name) {
  for (const BoardWindow w : kBoardWindows)
    if (name == windowName(w)) return w;
  return std::nullopt;
}

}  // namespace ll
