// CoinCollect — adds the coins the weapon strikes to the balance and counts the game's coins.
#pragma once
#include <cstdint>

#include "host/Behaviour.h"
#include "host/Components.h"
#include "host/Registry.h"

namespace ll {

class CoinCollect : public Behaviour {
 public:
  TextLabel coinstext;
  Object coins;
  int32_t i = 0;
  int32_t coinscount = 0;

  void onStart() override;
  void onContact(Object other) override;

  static void bind(Binder<CoinCollect>& b);

 private:
  void collect(int32_t value);
};

}  // namespace ll
