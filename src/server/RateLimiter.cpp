// RateLimiter — a token bucket per key (a player or an address): `burst` calls at once, then `rate`
// calls a second.
#include "server/RateLimiter.h"

#include <algorithm>

namespace ll {

RateLimiter::RateLimiter(double rate, double burst, size_t maxKeys)
    : rate_(rate), burst_(burst), maxKeys_(maxKeys) {}

bool RateLimiter::allow(const std::string& key, double now) {
  std::lock_guard lock(mutex_);
  auto found = buckets_.find(key);
  if (found == buckets_.end()) {
    if (buckets_.size() >= maxKeys_) forgetFull(now);
    found = buckets_.emplace(key, Bucket{burst_, now}).first;
  }
  Bucket& b = found->second;
  b.tokens = std::min(burst_, b.tokens + std::max(0.0, now - b.at) * rate_);
  b.at = now;
  if (b.tokens < 1) return false;
  b.tokens -= 1;
  return true;
}

// A bucket that has filled up again is the same as no bucket; when even that leaves too many keys, a
// flood of new keys is being seen and every old one goes (they start full again).
void RateLimiter::forgetFull(double now) {
  std::erase_if(buckets_,
                [&](const auto& kv) { return kv.second.tokens + (now - kv.second.at) * rate_ >= burst_; });
  if (buckets_.size() >= maxKeys_) buckets_.clear();
}

}  // namespace ll
