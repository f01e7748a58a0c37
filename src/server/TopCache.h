// TopCache — the tops of the boards as last read, for a short while: the most read answer of the
// server costs no database read while it is fresh.
#pragma once
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ll {

class TopCache {
 public:
  explicit TopCache(double freshFor) : freshFor_(freshFor) {}
  // The text kept under `key` if it is younger than freshFor at `now` (seconds); else what `read` gives,
  // kept from now on.
  std::string get(const std::string& key, double now, const std::function<std::string()>& read);

 private:
  struct Kept {
    std::string text;
    double at;
  };
  static constexpr size_t kMaxKeys = 1024;
  double freshFor_;
  std::mutex mutex_;
  std::unordered_map<std::string, Kept> kept_;
};

}  // namespace ll
