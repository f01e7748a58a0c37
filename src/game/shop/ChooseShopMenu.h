// ChooseShopMenu — the shop's screen states: top level, the weapons page, the characters page, exit.
#pragma once
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class ChooseShopMenu : public Behaviour {
 public:
  Object BonusText, MoneyImage, MoneyText, MoneyTextMenu, WeaponsButton, CharactersButton, ExitButton,
      ShopCanvas, MainMenuCanvas, Characters, BackButton, LeftScrollButton, RightScrollButton, BuyButton,
      SelectButton, ChoosedImage, Weapons;

  void OnChooseWeapons();
  void OnChooseCharacters();
  void OnBackClick();
  void OnExitClick();

  static void bind(Binder<ChooseShopMenu>& b);

 private:
  void hideTopLevel();
};

// Where each page puts its row: its first item in the focus trigger.
inline constexpr float kFirstRowStop = -1.18f;

}  // namespace ll
