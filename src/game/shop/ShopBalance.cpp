// ShopBalance — the shop's own coin label: the balance whenever the shop shows, purchases included.
#include "game/shop/ShopBalance.h"

#include <string>

#include "host/Components.h"
#include "host/Prefs.h"

namespace ll {

// Nothing tells the label when the balance moves (purchases, rewards), so it follows the store while
// it is on screen; the text is rewritten only on a change.
void ShopBalance::onFrame() {
  const int32_t money = prefs().getInt("Money");
  if (money == shown) return;
  shown = money;
  object().text().setText(std::to_string(money));
}

void ShopBalance::bind(Binder<ShopBalance>& b) {
  b.state("shown", &ShopBalance::shown);
}

}  // namespace ll
