// ShopBalance — the shop's own coin label: the balance whenever the shop shows, purchases included.
#pragma once
#include <cstdint>

#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class ShopBalance : public Behaviour {
 public:
  int32_t shown = -1;

  void onFrame() override;

  static void bind(Binder<ShopBalance>& b);
};

}  // namespace ll
