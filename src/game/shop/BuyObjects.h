// BuyObjects — the shop's Buy button: pays for the focused item and reports the ownership achievements.
#pragma once
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class BuyObjects : public Behaviour {
 public:
  Object BuyButton, SelectButton, CostText;

  void OnBuyObjects();

  static void bind(Binder<BuyObjects>& b);

 private:
  void reportOwnership();
};

}  // namespace ll
