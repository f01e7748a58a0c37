// ShortOfCoins — dims a button the balance cannot pay for.
#include "game/hud/ShortOfCoins.h"

#include "game/SaveKeys.h"
#include "game/shop/SelectObjects.h"
#include "host/Prefs.h"

namespace ll {

void ShortOfCoins::onFrame() {
  const SelectObjects* focus = Focus ? Focus.behaviour<SelectObjects>() : nullptr;
  const int32_t price = focus ? focus->nowCost : Price;
  // The balance is read again only when the store changed: a read by key costs more than the rest of
  // the frame's work for this button.
  const uint64_t revision = prefs().revision();
  if (revision != seenRevision_ || !seenMoney_) {
    money_ = prefs().getInt(keys::kMoney);
    seenRevision_ = revision;
    seenMoney_ = true;
  }
  const bool shortOf = money_ < price;
  if (Dim.activeSelf() != shortOf) Dim.setActive(shortOf);
}

void ShortOfCoins::bind(Binder<ShortOfCoins>& b) {
  b.field("Dim", &ShortOfCoins::Dim);
  b.field("Price", &ShortOfCoins::Price);
  b.field("Focus", &ShortOfCoins::Focus);
}

}  // namespace ll
