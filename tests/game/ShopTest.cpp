// The shop: its screens, the carousel and its focus trigger, buying and choosing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "GameFixture.h"
#include "game/shop/BuyObjects.h"
#include "game/shop/ChooseShopMenu.h"
#include "game/shop/ScrollCharacters.h"
#include "game/shop/SelectObjects.h"
#include "platform/standin/StandInGameServices.h"

namespace ll::test {
namespace {

// Items sit at the offsets that bring the k-th one into the focus trigger (x = 0) at the k-th stop.
std::string row(const std::string& name, std::vector<std::string> items) {
  // An item's x is the negated stop and adds to the row's own x: with the row at 12.48, the second
  // item stands at 12.48 - 12.48 = 0, inside the trigger. The row begins at the first stop, so its
  // first item is already in place. There are five stops, so a row can hold five items at most.
  const float stops[] = {-1.18f, 12.48f, 26.4f, 39.15f, 52.55f};
  std::string out = R"({"name":")" + name + R"(","active":false,"position":[-1.18,0,20],"children":[)";
  for (size_t k = 0; k < items.size(); ++k) {
    if (k) out += ',';
    out += R"({"name":")" + items[k] + R"(","position":[)";
    out += std::to_string(-stops[k]);
    out += R"(,0,0],"collider":{"size":[2,2,2]}})";
  }
  return out + "]}";
}

// Each such button calls an operation on ShopCanvas. Buy and Select act on the Focus object
// instead, which is why shopScene() writes them out itself. Pass false for a button that belongs
// to an opened page and must start hidden.
std::string button(const std::string& name, const std::string& behaviour, const std::string& op,
                   bool active = true) {
  return R"({"name":")" + name + R"(","active":)" + (active ? "true" : "false") +
         R"(,"button":{"onPress":[{"target":"ShopCanvas","behaviour":")" + behaviour + R"(","op":")" + op +
         R"("}]}})";
}

// Focus stays fixed at x = 0 and z = 20, the depth of both rows, and the rows slide through it;
// whatever item touches it is the one to buy or choose. Both rows start hidden until a page is
// opened. Select calls the character and the weapon behaviour alike, so each of them has to ignore
// items of the other row.
std::string shopScene() {
  const std::string shopFields =
      R"("BonusText":"ShopCanvas/Bonus","MoneyImage":"ShopCanvas/MoneyImage","MoneyText":"ShopCanvas/Money",
      "MoneyTextMenu":"Menu/MoneyTextMenu","WeaponsButton":"ShopCanvas/WeaponsButton",
      "CharactersButton":"ShopCanvas/CharactersButton","ExitButton":"ShopCanvas/ExitButton",
      "ShopCanvas":"ShopCanvas","MainMenuCanvas":"Menu","Characters":"Characters","BackButton":"ShopCanvas/Back",
      "LeftScrollButton":"ShopCanvas/Left","RightScrollButton":"ShopCanvas/Right","BuyButton":"ShopCanvas/Buy",
      "SelectButton":"ShopCanvas/Select","ChoosedImage":"ShopCanvas/Chosen","Weapons":"Weapons")";
  // The three marks are shared by the focusing and both choosing behaviours, so all of them switch
  // the same objects.
  const std::string marks =
      R"("BuyButton":"ShopCanvas/Buy","SelectButton":"ShopCanvas/Select","ChoosedImage":"ShopCanvas/Chosen")";
  return R"({"scene":"Game","objects":[
    {"name":"Main Camera","behaviours":[{"type":"GoogleServices"}]},
    {"name":"Menu","canvas":{},"active":false,"children":[{"name":"MoneyTextMenu","text":{"text":"?"}}]},
    {"name":"ShopCanvas","canvas":{},"behaviours":[
      {"type":"ChooseShopMenu","fields":{)" +
         shopFields + R"(}},
      {"type":"ScrollCharacters","fields":{"Characters":"Characters","Weapons":"Weapons",
        "LeftScrollButton":"ShopCanvas/Left","RightScrollButton":"ShopCanvas/Right"}}],
     "children":[)" +
         button("WeaponsButton", "ChooseShopMenu", "OnChooseWeapons") + "," +
         button("CharactersButton", "ChooseShopMenu", "OnChooseCharacters") + "," +
         button("ExitButton", "ChooseShopMenu", "OnExitClick") + "," +
         button("Back", "ChooseShopMenu", "OnBackClick", false) + "," +
         button("Left", "ScrollCharacters", "OnScrollLeft", false) + "," +
         button("Right", "ScrollCharacters", "OnScrollRight", false) + R"(,
       {"name":"Buy","active":false,"button":{"onPress":[{"target":"Focus","behaviour":"BuyObjects","op":"OnBuyObjects"}]}},
       {"name":"Select","active":false,"button":{"onPress":[
         {"target":"Focus","behaviour":"ChooseCharacters","op":"OnChooseCharacters"},
         {"target":"Focus","behaviour":"ChooseWeapon","op":"OnChooseWeapons"}]}},
       {"name":"Chosen","active":false,"image":{}},
       {"name":"Bonus","active":false,"text":{"text":"?"}},
       {"name":"Cost","text":{"text":"?"}},
       {"name":"MoneyImage","active":false,"image":{}},
       {"name":"Money","text":{"text":"?"},"behaviours":[{"type":"ShopBalance"}]}]},
    {"name":"Focus","position":[0,0,20],"collider":{"size":[2,2,2],"trigger":true},"behaviours":[
      {"type":"SelectObjects","fields":{)" +
         marks + R"(,"CostText":"ShopCanvas/Cost","BonusText":"ShopCanvas/Bonus"}},
      {"type":"BuyObjects","fields":{"BuyButton":"ShopCanvas/Buy","SelectButton":"ShopCanvas/Select",
        "CostText":"ShopCanvas/Cost"}},
      {"type":"ChooseCharacters","fields":{)" +
         marks + R"(,"Characters":"Characters"}},
      {"type":"ChooseWeapon","fields":{)" +
         marks + R"(,"Weapons":"Weapons"}}]},
    )" + row("Characters", {"Duck", "Cat", "Mole", "Penguin", "Sheep"}) +
         "," + row("Weapons", {"Axe", "Slicer", "Hammer"}) + "]}";
}

// The scene is built but not started here, so that each test can write its stored values before
// calling start().
class Shop : public ::testing::Test {
 protected:
  void press(const std::string& name) {
    game.press(name);
    game.frames(2);  // the focus trigger sees the move in the next physics step
  }
  // Reads the object's own flag, so a child of a hidden canvas can still count as shown.
  bool shown(const std::string& name) { return game.object(name).activeSelf(); }
  // Joins the names of all the marks that are shown, so comparing with a single name also proves
  // the other two hidden. The space after "buy" and "select" is part of the result.
  std::string focusedButtons() {
    return std::string(shown("Buy") ? "buy " : "") + (shown("Select") ? "select " : "") +
           (shown("Chosen") ? "chosen" : "");
  }
  float rowX(const std::string& name) { return game.object(name).position().x; }
  GameFixture game{shopScene()};
};

TEST_F(Shop, TheCharactersCarouselWalksEveryStopAndBack) {
  game.start();
  press("CharactersButton");
  EXPECT_EQ(game.get<SelectObjects>("Focus").nowObject, "Duck");
  EXPECT_EQ(focusedButtons(), "chosen") << "the free Duck is owned and chosen";
  EXPECT_FALSE(shown("Left"));
  // These are the stops after the opening one, so index k here matches index k + 1 in row().
  const float stops[] = {12.48f, 26.4f, 39.15f, 52.55f};
  const char* items[] = {"Cat", "Mole", "Penguin", "Sheep"};
  for (int k = 0; k < 4; ++k) {
    press("Right");
    EXPECT_FLOAT_EQ(rowX("Characters"), stops[k]);
    EXPECT_EQ(game.get<SelectObjects>("Focus").nowObject, items[k]);
    EXPECT_EQ(focusedButtons(), "buy ");
  }
  EXPECT_FALSE(shown("Right"));
  EXPECT_EQ(game.object("Cost").text().text(), "$15000");
  // Four steps back undo the four forward and end at the first stop, where Left hides and Right
  // returns.
  for (int k = 0; k < 4; ++k) press("Left");
  EXPECT_FLOAT_EQ(rowX("Characters"), -1.18f);
  EXPECT_FALSE(shown("Left"));
  EXPECT_TRUE(shown("Right"));
}

TEST_F(Shop, TheWeaponsRowStopsAtItsThirdItemAndShowsBonuses) {
  game.start();
  press("WeaponsButton");
  EXPECT_EQ(game.object("Bonus").text().text(), "");
  press("Right");
  EXPECT_EQ(game.object("Bonus").text().text(), "x2 multiplier");
  EXPECT_EQ(game.object("Cost").text().text(), "$1500");
  press("Right");
  // With three items this row ends at the third stop, although the characters go on to 52.55.
  // Right must therefore hide by the row that is open.
  EXPECT_FLOAT_EQ(rowX("Weapons"), 26.4f);
  EXPECT_FALSE(shown("Right"));
  EXPECT_EQ(game.object("Bonus").text().text(), "x3 multiplier");
  EXPECT_EQ(game.get<SelectObjects>("Focus").nowCost, 5000);
  // One step back from the end must bring the Right button back as well.
  press("Left");
  EXPECT_FLOAT_EQ(rowX("Weapons"), 12.48f);
  EXPECT_TRUE(shown("Right"));
}

TEST_F(Shop, BuyingNeedsTheWholePriceAndReportsEveryOwnedItem) {
  // One short of the Slicer's price of 1500, so the purchase must be refused with the balance and
  // the buttons unchanged.
  game.prefs().setInt("Money", 1499);
  game.prefs().setString("Hammer", "Open");
  game.start();
  press("WeaponsButton");
  press("Right");  // Slicer
  press("Buy");
  EXPECT_EQ(game.prefs().getInt("Money"), 1499);
  EXPECT_EQ(focusedButtons(), "buy ");
  // The refused press still reports owned items, here just the Hammer. Taking the report now also
  // clears the list for the count after the next purchase.
  auto reports = game.host().services().takeReports();
  ASSERT_EQ(reports.size(), 1u) << "the Hammer already owned is reported all the same";
  EXPECT_EQ(reports[0].id, "achievement-woodcutter");

  // The exact price is enough, and it leaves a balance of 0.
  game.prefs().setInt("Money", 1500);
  press("Buy");
  EXPECT_EQ(game.prefs().getInt("Money"), 0);
  EXPECT_EQ(game.prefs().getString("Slicer"), "Open");
  EXPECT_EQ(focusedButtons(), "select ");
  EXPECT_EQ(game.object("Cost").text().text(), "");
  // The Slicer just bought and the Hammer owned from the start make two reports; the earlier one
  // was already taken.
  EXPECT_EQ(game.host().services().takeReports().size(), 2u);
  EXPECT_EQ(game.object("Money").text().text(), "0") << "the shop's balance follows the purchase";

  // This one press runs both choosing behaviours with the Slicer in focus, so only the weapon may
  // change.
  press("Select");
  EXPECT_EQ(game.prefs().getString("ChooseWeapon"), "Slicer");
  EXPECT_EQ(focusedButtons(), "chosen");
  EXPECT_EQ(game.prefs().getString("ChooseCharacter"), "Duck") << "the other row's Select did nothing";
}

TEST_F(Shop, BackHidesThePageAndExitShowsTheBalanceInTheMenu) {
  game.prefs().setInt("Money", 777);
  game.start();
  press("WeaponsButton");
  // Moves the row off its first stop, to 12.48, so that the reopening below has something to
  // reset.
  press("Right");
  press("Back");
  for (const char* hidden :
       {"Weapons", "Characters", "Back", "Left", "Right", "Buy", "Select", "Chosen", "Bonus"})
    EXPECT_FALSE(shown(hidden)) << hidden;
  for (const char* top : {"WeaponsButton", "CharactersButton", "ExitButton", "MoneyImage", "Money"})
    EXPECT_TRUE(shown(top)) << top;
  press("WeaponsButton");
  EXPECT_FLOAT_EQ(rowX("Weapons"), -1.18f) << "a page opens at its first stop again";
  EXPECT_TRUE(shown("Right"));
  EXPECT_FALSE(shown("Left"));
  press("Back");
  press("ExitButton");
  EXPECT_FALSE(shown("ShopCanvas"));
  // The menu's label held "?" until now, so the amount was written on the way out of the shop.
  EXPECT_EQ(game.object("MoneyTextMenu").text().text(), "777");
}

// Whatever the store holds, the shop's label shows it as it is: a tampered -1 is a number like any other.
TEST_F(Shop, TheBalanceLabelShowsEveryStoredValue) {
  game.prefs().setInt("Money", -1);
  game.start();
  EXPECT_EQ(game.object("Money").text().text(), "-1");
  // Includes both ends of the 32-bit range, and each value has a single frame to reach the label.
  for (int32_t money : {0, 1500, -1, INT32_MIN, INT32_MAX}) {
    game.prefs().setInt("Money", money);
    game.frames(1);
    EXPECT_EQ(game.object("Money").text().text(), std::to_string(money));
  }
}

// Character and weapon are repaired separately: "Bogus" falls back to the Axe while the Penguin
// beside it stays. The Penguin is kept although the test never marks it "Open", so a known name is
// enough here.
TEST(ShopDefaults, RepairUnknownChoicesAndKeepValidOnes) {
  struct Case {
    const char *character, *weapon, *wantCharacter, *wantWeapon;
  } cases[] = {
      {"", "", "Duck", "Axe"}, {"Penguin", "Bogus", "Penguin", "Axe"}, {"Robot", "Hammer", "Duck", "Hammer"}};
  for (const Case& c : cases) {
    GameFixture game(shopScene());
    game.prefs().setString("ChooseCharacter", c.character);
    game.prefs().setString("ChooseWeapon", c.weapon);
    game.start();
    EXPECT_EQ(game.prefs().getString("ChooseCharacter"), c.wantCharacter);
    EXPECT_EQ(game.prefs().getString("ChooseWeapon"), c.wantWeapon);
    // The two free items are opened in every case, even when another character or weapon is the
    // chosen one.
    EXPECT_EQ(game.prefs().getString("Duck"), "Open");
    EXPECT_EQ(game.prefs().getString("Axe"), "Open");
  }
}

}  // namespace
}  // namespace ll::test
