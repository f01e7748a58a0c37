// RateLimiter — a token bucket per key (a player or an address): `burst` calls at once, then `rate`
// calls a second.
#pragma once
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ll {

class RateLimiter {
 public:
  RateLimiter(double rate, double burst, size_t maxKeys = 100000);
  // Takes one call from `key`'s bucket at `now` (seconds, any steady origin); false when it is empty.
  bool allow(const std::string& key, double now);

 private:
  struct Bucket {
    double tokens, at;
  };
  void forgetFull(double now);

  double rate_, burst_;
  size_t maxKeys_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace ll
