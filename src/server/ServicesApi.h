// ServicesApi — the game-services calls: accounts, names, achievements, checked scores and boards.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/ApiMessage.h"
#include "server/CheckPool.h"
#include "server/RateLimiter.h"
#include "server/Storage.h"
#include "server/TopCache.h"

namespace ll {

class ServicesApi {
 public:
  struct Options {
    std::vector<std::string> achievements, leaderboards;
    size_t maxBody = 256 * 1024;
    // Calls per second and burst, per address (every call) and per player (calls with a token); new
    // accounts per address have a stricter bucket of their own.
    double addressRate = 50, addressBurst = 100;
    double playerRate = 10, playerBurst = 30;
    double accountRate = 0.2, accountBurst = 10;
    double topFreshFor = 1;          // seconds a board's top may be answered from memory
    std::function<int64_t()> now;    // seconds since 1970, UTC
    std::function<double()> steady;  // seconds, for the rate limits
    std::function<void(const std::string&)> log;
  };
  ServicesApi(Storage& storage, CheckPool& checks, Options options);

  // Never throws: every failure is an answer ({"error": ...} with its status).
  ApiResponse handle(const ApiRequest& request);

 private:
  ApiResponse route(const ApiRequest& request, const std::vector<std::string>& parts);
  ApiResponse createPlayer(const ApiRequest& request);
  ApiResponse rename(const ApiRequest& request);
  ApiResponse achieve(const ApiRequest& request, const std::string& id);
  ApiResponse submit(const ApiRequest& request);
  ApiResponse score(const std::string& id, bool replay);
  ApiResponse boards();
  ApiResponse board(const ApiRequest& request, const std::string& id);
  ApiResponse health();
  // The caller's player, or the answer to give instead (401, 429).
  std::optional<std::string> authenticate(const ApiRequest& request, ApiResponse& refusal);
  bool knownLeaderboard(const std::string& id) const;

  Storage& storage_;
  CheckPool& checks_;
  Options options_;
  RateLimiter perAddress_, perPlayer_, accounts_;
  TopCache tops_;
};

}  // namespace ll
