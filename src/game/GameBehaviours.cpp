// GameBehaviours — the whole vocabulary of the game's behaviours, in one list.
#include "game/GameBehaviours.h"

#include "host/Registry.h"

// ---- flow, player, lane, lives
#include "game/flow/StartGame.h"

// ---- score, services, ads
#include "game/ads/GameLostRewardedAds.h"
#include "game/ads/InterstitialAdsManager.h"
#include "game/ads/RewardedAdsManager.h"
#include "game/score/CoinCollect.h"
#include "game/score/HighScoreCount.h"
#include "game/score/MoneyCount.h"
#include "game/score/Score.h"
#include "game/score/x2Multiplier.h"
#include "game/services/GoogleServices.h"

// ---- shop, settings, prototypes
#include "game/prototypes/OpenAnimTest.h"
#include "game/prototypes/PlatformLiftTest.h"
#include "game/prototypes/PlayerJumpTest.h"
#include "game/prototypes/RotateScript.h"
#include "game/prototypes/SlimeMoveTest.h"
#include "game/settings/ClickAudio.h"
#include "game/settings/SettingsButtons.h"
#include "game/shop/BuyObjects.h"
#include "game/shop/ChooseCharacters.h"
#include "game/shop/ChooseShopMenu.h"
#include "game/shop/ChooseWeapon.h"
#include "game/shop/ScrollCharacters.h"
#include "game/shop/SelectObjects.h"
#include "game/shop/ShopBalance.h"

namespace ll {

void registerGameBehaviours() {
  Registry& r = Registry::global();

  // ---- flow, player, lane, lives
  r.add<StartGame>("StartGame");

  // ---- score, services, ads
  r.add<GoogleServices>("GoogleServices");
  r.add<Score>("Score");
  r.add<x2Multiplier>("x2Multiplier");
  r.add<CoinCollect>("CoinCollect");
  r.add<MoneyCount>("MoneyCount");
  r.add<HighScoreCount>("HighScoreCount");
  r.add<RewardedAdsManager>("RewardedAdsManager");
  r.add<InterstitialAdsManager>("InterstitialAdsManager");
  r.add<GameLostRewardedAds>("GameLostRewardedAds");

  // ---- shop, settings, prototypes
  r.add<ChooseShopMenu>("ChooseShopMenu");
  r.add<ScrollCharacters>("ScrollCharacters");
  r.add<SelectObjects>("SelectObjects");
  r.add<BuyObjects>("BuyObjects");
  r.add<ChooseCharacters>("ChooseCharacters");
  r.add<ChooseWeapon>("ChooseWeapon");
  r.add<ShopBalance>("ShopBalance");
  r.add<SettingsButtons>("SettingsButtons");
  r.add<ClickAudio>("ClickAudio");
  r.add<OpenAnimTest>("OpenAnimTest");
  r.add<PlatformLiftTest>("PlatformLiftTest");
  r.add<PlayerJumpTest>("PlayerJumpTest");
  r.add<RotateScript>("RotateScript");
  r.add<SlimeMoveTest>("SlimeMoveTest");
}

}  // namespace ll
