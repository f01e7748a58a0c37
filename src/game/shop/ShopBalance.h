// ShopBalance — the shop's own coin label: the balance whenever the shop shows, purchases included.
#pragma once
#include <cstdint>
#include <optional>

#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class ShopBalance : public Behaviour {
 public:
  void onFrame() override;

  static void bind(Binder<ShopBalance>& b);

 private:
  std::optional<uint64_t> seen_;  // the store's revision the label was last checked against
};

}  // namespace ll
