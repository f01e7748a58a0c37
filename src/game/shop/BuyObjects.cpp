// BuyObjects — the shop's Buy button: pays for the focused item and reports the ownership achievements.
#include "game/shop/BuyObjects.h"

#include <cstdint>
#include <string>
#include <utility>

#include "game/SaveKeys.h"
#include "game/services/GPGSIds.h"
#include "game/services/GoogleServices.h"
#include "game/shop/SelectObjects.h"
#include "game/shop/ShopItems.h"
#include "host/Components.h"
#include "host/Prefs.h"

namespace ll {

void BuyObjects::OnBuyObjects() {
  auto* focus = object().behaviour<SelectObjects>();
  const int32_t money = prefs().getInt(keys::kMoney);
  if (focus && money >= focus->nowCost) {
    // The item and its price land on disk together: a save never holds one without the other.
    prefs().together([&] {
      prefs().setString(focus->nowObject, keys::kOwned);
      prefs().setInt(keys::kMoney, money - focus->nowCost);
    });
    BuyButton.setActive(false);
    SelectButton.setActive(true);
    CostText.text().setText("");
    notify(focus->nowObject + " is yours!");
  } else if (focus) {
    // A tampered balance below zero must not make the figure overflow.
    const int64_t missing = static_cast<int64_t>(focus->nowCost) - money;
    notify(std::to_string(missing) + (missing == 1 ? " more coin" : " more coins"));
  }
  reportOwnership();
}

void BuyObjects::notify(const std::string& text) {
  ++noticesUp_;
  Notice.text().setText(text);
  Notice.setActive(true);
  invoke("OnNoticeDone", NoticeSeconds);
}

// Presses close together leave the latest line up for its whole time.
void BuyObjects::OnNoticeDone() {
  if (--noticesUp_ <= 0) Notice.setActive(false);
}

// One report per owned item, so several owned items report the same achievement several times.
void BuyObjects::reportOwnership() {
  auto* services = find("Main Camera").behaviour<GoogleServices>();
  if (!services) return;
  const std::pair<const char*, const char*> checks[] = {
      {"Slicer", GPGSIds::achievement_woodcutter}, {"Hammer", GPGSIds::achievement_woodcutter},
      {"Cat", GPGSIds::achievement_twofaced},      {"Mole", GPGSIds::achievement_twofaced},
      {"Penguin", GPGSIds::achievement_twofaced},  {"Sheep", GPGSIds::achievement_twofaced}};
  for (const auto& [item, achievement] : checks)
    if (owns(prefs(), item)) services->GetTheAchiv(achievement);
}

void BuyObjects::bind(Binder<BuyObjects>& b) {
  b.field("BuyButton", &BuyObjects::BuyButton);
  b.field("SelectButton", &BuyObjects::SelectButton);
  b.field("CostText", &BuyObjects::CostText);
  b.field("Notice", &BuyObjects::Notice);
  b.field("NoticeSeconds", &BuyObjects::NoticeSeconds);
  b.state("noticesUp", &BuyObjects::noticesUp_);
  b.op("OnBuyObjects", &BuyObjects::OnBuyObjects);
  b.op("OnNoticeDone", &BuyObjects::OnNoticeDone);
}

}  // namespace ll
