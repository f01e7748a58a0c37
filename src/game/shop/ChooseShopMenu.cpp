// ChooseShopMenu — the shop's screen states: top level, the weapons page, the characters page, exit.
#include "game/shop/ChooseShopMenu.h"

#include <string>

#include "game/SaveKeys.h"
#include "host/Components.h"
#include "host/Prefs.h"

namespace ll {

namespace {
// Switches the shop between its top level and one item page by turning objects on and off, keeping
// no record of the current page. Opening a page hides the top-level buttons and rewinds that
// page's row, and OnBackClick undoes either opening. Neither opening hides the other row, so
// OnBackClick has to run between two pages. Scrolling, focus and choosing test the rows' active
// flags to learn which page is up.
void toFirstStop(const Object& row) {
  Vec3 p = row.position();
  p.x = kFirstRowStop;
  row.setPosition(p);
}
}  // namespace

void ChooseShopMenu::hideTopLevel() {
  WeaponsButton.setActive(false);
  CharactersButton.setActive(false);
  ExitButton.setActive(false);
}

void ChooseShopMenu::OnChooseWeapons() {
  hideTopLevel();
  BackButton.setActive(true);
  RightScrollButton.setActive(true);
  // The left button starts hidden because the row is at its first stop: at x = -1.18 no left
  // scroll rule matches, while the first right rule moves the row to 12.48.
  LeftScrollButton.setActive(false);
  Weapons.setActive(true);
  BonusText.setActive(true);
  toFirstStop(Weapons);
}

void ChooseShopMenu::OnChooseCharacters() {
  hideTopLevel();
  BackButton.setActive(true);
  Characters.setActive(true);
  RightScrollButton.setActive(true);
  LeftScrollButton.setActive(false);
  toFirstStop(Characters);
}

void ChooseShopMenu::OnBackClick() {
  WeaponsButton.setActive(true);
  CharactersButton.setActive(true);
  ExitButton.setActive(true);
  // Covers both pages, so it need not know which one was open.
  for (const Object* o : {&Characters, &BackButton, &RightScrollButton, &LeftScrollButton, &BuyButton,
                          &SelectButton, &ChoosedImage, &Weapons})
    o->setActive(false);
  MoneyImage.setActive(true);
  MoneyText.setActive(true);
  BonusText.setActive(false);
}

void ChooseShopMenu::OnExitClick() {
  ShopCanvas.setActive(false);
  MainMenuCanvas.setActive(true);
  // The menu has its own balance label, rewritten from the store here so that coins spent in the
  // shop are already taken off.
  MoneyTextMenu.text().setText(std::to_string(prefs().getInt(keys::kMoney)));
}

void ChooseShopMenu::bind(Binder<ChooseShopMenu>& b) {
  b.field("BonusText", &ChooseShopMenu::BonusText);
  b.field("MoneyImage", &ChooseShopMenu::MoneyImage);
  b.field("MoneyText", &ChooseShopMenu::MoneyText);
  b.field("MoneyTextMenu", &ChooseShopMenu::MoneyTextMenu);
  b.field("WeaponsButton", &ChooseShopMenu::WeaponsButton);
  b.field("CharactersButton", &ChooseShopMenu::CharactersButton);
  b.field("ExitButton", &ChooseShopMenu::ExitButton);
  b.field("ShopCanvas", &ChooseShopMenu::ShopCanvas);
  b.field("MainMenuCanvas", &ChooseShopMenu::MainMenuCanvas);
  b.field("Characters", &ChooseShopMenu::Characters);
  b.field("BackButton", &ChooseShopMenu::BackButton);
  b.field("LeftScrollButton", &ChooseShopMenu::LeftScrollButton);
  b.field("RightScrollButton", &ChooseShopMenu::RightScrollButton);
  b.field("BuyButton", &ChooseShopMenu::BuyButton);
  b.field("SelectButton", &ChooseShopMenu::SelectButton);
  b.field("ChoosedImage", &ChooseShopMenu::ChoosedImage);
  b.field("Weapons", &ChooseShopMenu::Weapons);
  b.op("OnChooseWeapons", &ChooseShopMenu::OnChooseWeapons);
  b.op("OnChooseCharacters", &ChooseShopMenu::OnChooseCharacters);
  b.op("OnBackClick", &ChooseShopMenu::OnBackClick);
  b.op("OnExitClick", &ChooseShopMenu::OnExitClick);
}

}  // namespace ll
