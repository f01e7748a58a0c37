// DestroyCoins — on coins and x2 coins: gone with a chime when struck, silently when missed.
#pragma once
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class DestroyCoins : public Behaviour {
 public:
  void onContact(Object other) override;

  static void bind(Binder<DestroyCoins>& b);
};

}  // namespace ll
