// Wallet — the coin balance in the preference store, shared by everything that earns or spends coins.
#pragma once
#include <cstdint>

#include "host/Prefs.h"

namespace ll {

// Adds to an int key without wrapping: a long enough play or a tampered save must not turn a
// fortune into a debt.
int32_t addSaturating(Prefs& prefs, const char* key, int32_t amount);
int32_t saturatingSum(int32_t a, int32_t b);
int32_t saturatingProduct(int32_t a, int32_t b);

}  // namespace ll
