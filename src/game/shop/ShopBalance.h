// ShopBalance — the shop's own coin label: the balance whenever the shop shows, purchases included.
#pragma once

#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class ShopBalance : public Behaviour {
 public:
  void onFrame() override;

  static void bind(Binder<ShopBalance>& b);
};

}  // namespace ll
