// ShopItems — the shop's item table: names (also their keys in the store), prices, price and bonus texts.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

#include "host/Object.h"

namespace ll {

struct ShopItem {
  const char* name;
  const char* priceText;  // "" for the items owned from the start
  int32_t price;
};

// nullptr for a name outside the table.
const ShopItem* findShopItem(const std::string& name);
// "x2 multiplier" style texts for the weapons; nullptr for anything else.
const char* weaponBonusText(const std::string& name);
// "Open" under an item's key means owned.
class Prefs;
bool owns(const Prefs& prefs, const std::string& item);
bool oneOf(const std::string& value, std::initializer_list<const char*> names);

struct ChoiceMarkers {
  Object chosen, buy, select;
};
// Select on an owned item: stores it as the row's choice and shows only the chosen marker.
void chooseFocused(Prefs& prefs, const char* choiceKey, const std::string& item, const ChoiceMarkers& ui);

}  // namespace ll
