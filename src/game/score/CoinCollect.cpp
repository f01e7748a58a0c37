// CoinCollect — adds the coins the weapon strikes to the balance and counts the game's coins.
#include "game/score/CoinCollect.h"

#include <string>
#include <utility>

#include "game/SaveKeys.h"
#include "game/score/Wallet.h"
#include "game/services/GPGSIds.h"
#include "game/services/GoogleServices.h"
#include "host/GameServices.h"
#include "host/Prefs.h"
#include "host/Runtime.h"

namespace ll {

namespace {
// Each coin is worth one more than its face value, as the game has always paid it.
constexpr std::pair<const char*, int32_t> kCoinValues[] = {{"Coin1", 2}, {"Coin3", 4}, {"Coin5", 6}};
}  // namespace

// "CurMoney" is zeroed when a game starts (StartGame), not here: the menu's weapon starts at load.
void CoinCollect::onStart() {
  coinscount = 0;
}

void CoinCollect::onContact(Object other) {
  if (i == 0) {
    coins = find("Coins");
    coinstext = coins.text();
    ++i;
  }
  for (const auto& [tag, value] : kCoinValues)
    if (other.tag() == tag) collect(value);
  if (prefs().getInt(keys::kMoney) < 10000) return;
  if (auto* services = find("Main Camera").behaviour<GoogleServices>())
    services->GetTheAchiv(GPGSIds::achievement_collector);
}

void CoinCollect::collect(int32_t value) {
  coinscount = saturatingSum(coinscount, value);
  // The balance and the game's count move together, so the game-over figures match what was earned.
  prefs().together([&] {
    addSaturating(prefs(), keys::kMoney, value);
    prefs().setInt(keys::kCurMoney, coinscount);
  });
  coinstext.setText(std::to_string(coinscount));
}

void CoinCollect::bind(Binder<CoinCollect>& b) {
  b.state("coinstext", &CoinCollect::coinstext);
  b.state("coins", &CoinCollect::coins);
  b.state("i", &CoinCollect::i);
  b.state("coinscount", &CoinCollect::coinscount);
}

}  // namespace ll
