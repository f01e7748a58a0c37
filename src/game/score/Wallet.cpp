// Wallet — the coin balance in the preference store, shared by everything that earns or spends coins.
#include "game/score/Wallet.h"

#include <limits>

namespace ll {

int32_t saturatingSum(int32_t a, int32_t b) {
  const int64_t sum = int64_t{a} + int64_t{b};
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

int32_t addSaturating(Prefs& prefs, const char* key, int32_t amount) {
  const int32_t value = saturatingSum(prefs.getInt(key), amount);
  prefs.setInt(key, value);
  return value;
}

}  // namespace ll
