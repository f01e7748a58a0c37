// MenuButtons — the main menu's shop button: the menu gives way to the shop screen.
#include "game/flow/MenuButtons.h"

namespace ll {

void MenuButtons::OnShopButtonClick() {
  MainMenuCanvas.setActive(false);
  ShopCanvas.setActive(true);
}

void MenuButtons::bind(Binder<MenuButtons>& b) {
  b.field("MainMenuCanvas", &MenuButtons::MainMenuCanvas);
  b.field("ShopCanvas", &MenuButtons::ShopCanvas);
  b.op("OnShopButtonClick", &MenuButtons::OnShopButtonClick);
}

}  // namespace ll
