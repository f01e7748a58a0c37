// ShopItems — the shop's item table: names (also their keys in the store), prices, price and bonus texts.
#include "game/shop/ShopItems.h"

#include <initializer_list>

#include "game/SaveKeys.h"
#include "host/Prefs.h"

namespace ll {

namespace {
// Holds the item table and the ownership and choice rules that the shop's behaviours share, with
// the store as the only record of what is owned or chosen.
constexpr ShopItem kItems[] = {
    {"Duck", "", 0},
    {"Cat", "$2000", 2000},
    {"Mole", "$5000", 5000},
    {"Penguin", "$8000", 8000},
    {"Sheep", "$15000", 15000},
    {"Axe", "", 0},
    {"Slicer", "$1500", 1500},
    {"Hammer", "$5000", 5000},
};
}  // namespace

const ShopItem* findShopItem(const std::string& name) {
  for (const ShopItem& item : kItems)
    if (name == item.name) return &item;
  return nullptr;
}

const char* weaponBonusText(const std::string& name) {
  // An empty text is not the same as nullptr: the caller writes the first to its label and skips
  // the second.
  if (name == "Axe") return "";
  if (name == "Slicer") return "x2 multiplier";
  if (name == "Hammer") return "x3 multiplier";
  return nullptr;
}

bool owns(const Prefs& prefs, const std::string& item) {
  return prefs.getString(item) == keys::kOwned;
}

bool oneOf(const std::string& value, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (value == name) return true;
  return false;
}

void chooseFocused(Prefs& prefs, const char* choiceKey, const std::string& item, const ChoiceMarkers& ui) {
  // Checked before anything is written, so an item not owned changes neither the stored choice nor
  // the controls.
  if (!owns(prefs, item)) return;
  prefs.setString(choiceKey, item);
  ui.chosen.setActive(true);
  ui.buy.setActive(false);
  ui.select.setActive(false);
}

}  // namespace ll
