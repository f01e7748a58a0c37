// ShopBalance — the shop's own coin label: the balance whenever the shop shows, purchases included.
#include "game/shop/ShopBalance.h"

#include <string>

#include "game/SaveKeys.h"
#include "host/Components.h"
#include "host/Prefs.h"

namespace ll {

// Nothing tells the label when the balance moves (purchases, rewards), so it follows the store while
// it is on screen, looking again only when something in the store changed. The label itself says what
// it shows, so no stored balance can pass for "not yet shown".
void ShopBalance::onFrame() {
  const uint64_t revision = prefs().revision();
  if (seen_ == revision) return;
  seen_ = revision;
  const std::string money = std::to_string(prefs().getInt(keys::kMoney));
  TextLabel label = object().text();
  if (label.text() != money) label.setText(money);
}

void ShopBalance::bind(Binder<ShopBalance>&) {}

}  // namespace ll
