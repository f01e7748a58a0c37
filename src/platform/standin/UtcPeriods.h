// UtcPeriods — which UTC day and ISO week a moment falls in, as numbers that change when they end.
#pragma once
#include <chrono>
#include <cstdint>

namespace ll {

struct UtcPeriods {
  int64_t day = 0;   // days since 1970-01-01
  int64_t week = 0;  // weeks since Monday 1969-12-29 (ISO weeks start on a Monday at 00:00 UTC)

  static UtcPeriods at(std::chrono::system_clock::time_point when) {
    const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
    const int64_t day = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    return {day, (day + 3) >= 0 ? (day + 3) / 7 : (day + 3 - 6) / 7};
  }
  static UtcPeriods now() { return at(std::chrono::system_clock::now()); }
};

}  // namespace ll
