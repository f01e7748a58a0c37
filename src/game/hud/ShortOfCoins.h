// ShortOfCoins — dims a button while the balance is below its price: the shop's BUY (the focused item's
// price) and the in-game bonuses. The button still answers a press as the rules say.
#pragma once
#include <cstdint>

#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class ShortOfCoins : public Behaviour {
 public:
  Object Dim;         // the shade over the button
  int32_t Price = 0;  // a fixed price, unless Focus is set
  Object Focus;       // the shop's focus: the price is its item's

  void onFrame() override;

  static void bind(Binder<ShortOfCoins>& b);

 private:
  int32_t money_ = 0;
  uint64_t seenRevision_ = 0;
  bool seenMoney_ = false;
};

}  // namespace ll
