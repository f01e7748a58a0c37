// Wallet — the coin balance in the preference store, shared by everything that earns or spends coins.
#include "game/score/Wallet.h"

#include <limits>

namespace ll {

namespace {
int32_t clampToInt32(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}
}  // namespace

int32_t saturatingSum(int32_t a, int32_t b) {
  return clampToInt32(int64_t{a} + int64_t{b});
}

int32_t saturatingProduct(int32_t a, int32_t b) {
  return clampToInt32(int64_t{a} * int64_t{b});
}

int32_t addSaturating(Prefs& prefs, const char* key, int32_t amount) {
  const int32_t value = saturatingSum(prefs.getInt(key), amount);
  prefs.setInt(key, value);
  return value;
}

}  // namespace ll
