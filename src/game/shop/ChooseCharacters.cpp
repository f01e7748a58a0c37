// ChooseCharacters — the characters page's Select: makes the focused, owned character the one that plays.
#include "game/shop/ChooseCharacters.h"

#include "game/SaveKeys.h"
#include "game/shop/SelectObjects.h"
#include "game/shop/ShopItems.h"

namespace ll {

void ChooseCharacters::OnChooseCharacters() {
  if (!Characters.activeSelf()) return;
  if (auto* focus = object().behaviour<SelectObjects>())
    chooseFocused(prefs(), keys::kChooseCharacter, focus->nowObject, {ChoosedImage, BuyButton, SelectButton});
}

void ChooseCharacters::bind(Binder<ChooseCharacters>& b) {
  b.field("BuyButton", &ChooseCharacters::BuyButton);
  b.field("SelectButton", &ChooseCharacters::SelectButton);
  b.field("ChoosedImage", &ChooseCharacters::ChoosedImage);
  b.field("Characters", &ChooseCharacters::Characters);
  b.op("OnChooseCharacters", &ChooseCharacters::OnChooseCharacters);
}

}  // namespace ll
