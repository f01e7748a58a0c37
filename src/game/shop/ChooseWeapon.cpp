// ChooseWeapon — the weapons page's Select: makes the focused, owned weapon the one that plays.
#include "game/shop/ChooseWeapon.h"

#include "game/SaveKeys.h"
#include "game/shop/SelectObjects.h"
#include "game/shop/ShopItems.h"

namespace ll {

void ChooseWeapon::OnChooseWeapons() {
  if (!Weapons.activeSelf()) return;
  if (auto* focus = object().behaviour<SelectObjects>())
    chooseFocused(prefs(), keys::kChooseWeapon, focus->nowObject, {ChoosedImage, BuyButton, SelectButton});
}

void ChooseWeapon::bind(Binder<ChooseWeapon>& b) {
  b.field("BuyButton", &ChooseWeapon::BuyButton);
  b.field("SelectButton", &ChooseWeapon::SelectButton);
  b.field("ChoosedImage", &ChooseWeapon::ChoosedImage);
  b.field("Weapons", &ChooseWeapon::Weapons);
  b.op("OnChooseWeapons", &ChooseWeapon::OnChooseWeapons);
}

}  // namespace ll
