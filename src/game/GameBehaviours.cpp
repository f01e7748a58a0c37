// GameBehaviours — the whole vocabulary of the game's behaviours, in one list.
#include "game/GameBehaviours.h"

#include "host/Registry.h"

// ---- flow, player, lane, lives
#include "game/flow/ConvAnim.h"
#include "game/flow/GameLost.h"
#include "game/flow/IncrSpeed.h"
#include "game/flow/Lifes.h"
#include "game/flow/MenuButtons.h"
#include "game/flow/MinusLifeAnimComplete.h"
#include "game/flow/Pause.h"
#include "game/flow/Resume.h"
#include "game/flow/StartGame.h"
#include "game/lane/CreateCoins.h"
#include "game/lane/CreateHearts.h"
#include "game/lane/CreateRocks.h"
#include "game/lane/CreateWoods.h"
#include "game/lane/CreateX2Coins.h"
#include "game/lane/DestroyCoins.h"
#include "game/lane/DestroyHearts.h"
#include "game/lane/DestroyRocks.h"
#include "game/lane/DestroyWoods.h"
#include "game/lane/MoveCoins.h"
#include "game/lane/MoveHeart.h"
#include "game/lane/MovePartsLeft.h"
#include "game/lane/MovePartsRight.h"
#include "game/lane/MoveRocks.h"
#include "game/lane/MoveWoods.h"
#include "game/player/PlayerCntrl.h"
#include "game/player/Trigger1.h"
#include "game/player/Trigger2.h"
#include "game/player/Trigger3.h"

// ---- score, services, ads
#include "game/ads/GameLostRewardedAds.h"
#include "game/ads/InterstitialAdsManager.h"
#include "game/ads/RewardedAdsManager.h"
#include "game/hud/FirstRunHelp.h"
#include "game/hud/ShortOfCoins.h"
#include "game/hud/ShowWhile.h"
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
#include "game/shop/FocusName.h"
#include "game/shop/ScrollCharacters.h"
#include "game/shop/SelectObjects.h"
#include "game/shop/ShopBalance.h"

namespace ll {

// Fills the global registry with the game's behaviour classes, pairing each class with a text name
// spelled exactly like it. The shown classes carry a static bind that names their fields, state
// and operations, so this list only ties a name to a type. A new behaviour needs its header among
// the includes and an add call here. The section headings group the calls for the reader; the
// classes work together through lookups at run time, not through their position in the list.
void registerGameBehaviours() {
  Registry& r = Registry::global();

  // ---- flow, player, lane, lives
  r.add<StartGame>("StartGame");
  // GameLost, RewardedAdsManager and GameLostRewardedAds inherit their advertisement handling from
  // RewardedVideo. That shared base gets no entry of its own, only the concrete classes do.
  r.add<GameLost>("GameLost");
  // IncrSpeed finds its partners by class: it raises the speed in ConvAnim on three belts and
  // restarts each belt's animation at the new rate.
  r.add<IncrSpeed>("IncrSpeed");
  r.add<ConvAnim>("ConvAnim");
  r.add<MenuButtons>("MenuButtons");
  r.add<Pause>("Pause");
  r.add<Resume>("Resume");
  r.add<PlayerCntrl>("PlayerCntrl");
  r.add<Trigger1>("Trigger1");
  r.add<Trigger2>("Trigger2");
  r.add<Trigger3>("Trigger3");
  // Of the five spawners, the ramp shortens the intervals of CreateWoods, CreateRocks and
  // CreateCoins, which it looks up on its own object. CreateX2Coins and CreateHearts keep theirs
  // as far as the ramp goes.
  r.add<CreateWoods>("CreateWoods");
  r.add<CreateRocks>("CreateRocks");
  r.add<CreateCoins>("CreateCoins");
  r.add<CreateX2Coins>("CreateX2Coins");
  r.add<CreateHearts>("CreateHearts");
  // The ramp writes new travel speeds into these four movers on the templates, so copies made
  // later start with the raised value.
  r.add<MoveCoins>("MoveCoins");
  r.add<MoveHeart>("MoveHeart");
  r.add<MoveRocks>("MoveRocks");
  r.add<MoveWoods>("MoveWoods");
  r.add<DestroyWoods>("DestroyWoods");
  r.add<DestroyRocks>("DestroyRocks");
  r.add<MovePartsLeft>("MovePartsLeft");
  r.add<MovePartsRight>("MovePartsRight");
  r.add<DestroyCoins>("DestroyCoins");
  r.add<DestroyHearts>("DestroyHearts");
  // Lifes reports the last lost life to GameLost on the shown characters, and GameLost in turn
  // opens the screen that Lifes holds.
  r.add<Lifes>("Lifes");
  r.add<MinusLifeAnimComplete>("MinusLifeAnimComplete");

  // ---- score, services, ads
  r.add<GoogleServices>("GoogleServices");
  r.add<Score>("Score");
  // The lower-case x belongs to the class name, and the text has to repeat it.
  r.add<x2Multiplier>("x2Multiplier");
  r.add<CoinCollect>("CoinCollect");
  r.add<MoneyCount>("MoneyCount");
  r.add<HighScoreCount>("HighScoreCount");
  r.add<RewardedAdsManager>("RewardedAdsManager");
  r.add<InterstitialAdsManager>("InterstitialAdsManager");
  // Unlike RewardedAdsManager, which pays 50 coins and loads a new video after closing, this one
  // grants nothing and loads once per start.
  r.add<GameLostRewardedAds>("GameLostRewardedAds");

  // ---- what the screen shows beside the rules
  r.add<ShowWhile>("ShowWhile");
  r.add<ShortOfCoins>("ShortOfCoins");
  // The header sits with the shop includes, though the entry is grouped with the display helpers.
  r.add<FocusName>("FocusName");
  r.add<FirstRunHelp>("FirstRunHelp");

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
  r.processValue(StartGame::kAuth);
  r.processValue(StartGame::kPlayAgain);
}

}  // namespace ll
