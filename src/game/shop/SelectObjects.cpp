// SelectObjects — the focused shop item: its price, bonus text and which of Buy, Select or the marker shows.
#include "game/shop/SelectObjects.h"

#include "game/SaveKeys.h"
#include "game/shop/ChooseCharacters.h"
#include "game/shop/ChooseWeapon.h"
#include "game/shop/ShopItems.h"
#include "host/Components.h"
#include "host/Prefs.h"

namespace ll {

namespace {
// Tracks the item in the focus trigger and sets its texts and controls from the store. onStart
// first makes sure the free items are owned and both choices hold known names. Each trigger entry
// then records the item's name, updates its price and shows the controls for the active page.
// BuyObjects and the two choosing behaviours later act on the nowObject and nowCost left here.
void writeDefault(Prefs& prefs, const char* key, const char* value,
                  std::initializer_list<const char*> allowed) {
  if (!oneOf(prefs.getString(key), allowed)) prefs.setString(key, value);
}
}  // namespace

// Defaults never take an ownership away: they only add the free items and repair a missing choice.
void SelectObjects::onStart() {
  for (const char* item : {"Duck", "Axe"})
    if (!owns(prefs(), item)) prefs().setString(item, keys::kOwned);
  writeDefault(prefs(), keys::kChooseCharacter, "Duck", {"Duck", "Cat", "Mole", "Penguin", "Sheep"});
  writeDefault(prefs(), keys::kChooseWeapon, "Axe", {"Axe", "Slicer", "Hammer"});
}

void SelectObjects::onTriggerEnter(Object other) {
  nowObject = other.name();
  // A character gives nullptr and leaves the bonus text alone, while "Axe" gives an empty string,
  // which clears it.
  if (const char* bonus = weaponBonusText(nowObject)) BonusText.text().setText(bonus);
  showPrice();
  auto* characters = object().behaviour<ChooseCharacters>();
  if (characters && characters->Characters.activeSelf()) showButtons(keys::kChooseCharacter);
  auto* weapons = object().behaviour<ChooseWeapon>();
  if (weapons && weapons->Weapons.activeSelf()) showButtons(keys::kChooseWeapon);
}

void SelectObjects::onTriggerExit(Object) {
  // nowObject keeps its name after the exit; FocusName blanks its label because all three controls
  // are now hidden.
  SelectButton.setActive(false);
  BuyButton.setActive(false);
  ChoosedImage.setActive(false);
}

void SelectObjects::showPrice() {
  if (owns(prefs(), nowObject)) {
    CostText.text().setText("");
    return;
  }
  const ShopItem* item = findShopItem(nowObject);
  if (!item) return;
  CostText.text().setText(item->priceText);
  // Only an unowned item with a price changes nowCost: focusing an unowned "Cat" sets 2000, and
  // moving on to an owned "Duck" leaves it at 2000.
  if (item->price > 0) nowCost = item->price;
}

void SelectObjects::showButtons(const char* choiceKey) {
  const bool owned = owns(prefs(), nowObject);
  // Ownership is part of the test, so exactly one of the three controls is active after this
  // method.
  const bool chosen = owned && prefs().getString(choiceKey) == nowObject;
  SelectButton.setActive(owned && !chosen);
  BuyButton.setActive(!owned);
  ChoosedImage.setActive(chosen);
}

void SelectObjects::bind(Binder<SelectObjects>& b) {
  b.field("BuyButton", &SelectObjects::BuyButton);
  b.field("SelectButton", &SelectObjects::SelectButton);
  b.field("ChoosedImage", &SelectObjects::ChoosedImage);
  b.field("CostText", &SelectObjects::CostText);
  b.field("BonusText", &SelectObjects::BonusText);
  b.state("nowObject", &SelectObjects::nowObject);
  b.state("nowCost", &SelectObjects::nowCost);
}

}  // namespace ll
