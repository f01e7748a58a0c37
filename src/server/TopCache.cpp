// TopCache — the tops of the boards as last read, for a short while: the most read answer of the
// server costs no database read while it is fresh.
#include "server/TopCache.h"

namespace ll {

std::string TopCache::get(const std::string& key, double now, const std::function<std::string()>& read) {
  {
    std::lock_guard lock(mutex_);
    const auto found = kept_.find(key);
    if (found != kept_.end() && now - found->second.at < freshFor_) return found->second.text;
  }
  // Read outside the lock: callers that miss together each read, and the last one is kept.
  std::string text = read();
  std::lock_guard lock(mutex_);
  if (kept_.size() >= kMaxKeys)
    std::erase_if(kept_, [&](const auto& kv) { return now - kv.second.at >= freshFor_; });
  if (kept_.size() < kMaxKeys) kept_[key] = {text, now};
  return text;
}

}  // namespace ll
