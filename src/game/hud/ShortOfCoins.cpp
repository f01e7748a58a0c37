// ShortOfCoins — dims a button the balance cannot pay for.
#include "game/hud/ShortOfCoins.h"

#include "game/SaveKeys.h"
#include "game/shop/SelectObjects.h"
#include "host/Prefs.h"

namespace ll {

void ShortOfCoins::onFrame() {
  const SelectObjects* focus = Focus ? Focus.behaviour<SelectObjects>() : nullptr;
  const int32_t price = focus ? focus->nowCost : Price;
  const bool shortOf = prefs().getInt(keys::kMoney) < price;
  if (Dim.activeSelf() != shortOf) Dim.setActive(shortOf);
}

void ShortOfCoins::bind(Binder<ShortOfCoins>& b) {
  b.field("Dim", &ShortOfCoins::Dim);
  b.field("Price", &ShortOfCoins::Price);
  b.field("Focus", &ShortOfCoins::Focus);
}

}  // namespace ll
