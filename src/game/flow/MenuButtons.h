// MenuButtons — the main menu's shop button: the menu gives way to the shop screen.
#pragma once
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class MenuButtons : public Behaviour {
 public:
  Object MainMenuCanvas, ShopCanvas;

  void OnShopButtonClick();

  static void bind(Binder<MenuButtons>& b);
};

}  // namespace ll
