// GameBehaviours — the whole vocabulary of the game's behaviours, in one list.
#include "game/GameBehaviours.h"

#include "host/Registry.h"

// ---- flow, player, lane, lives
#include "game/flow/GameLost.h"
#include "game/flow/Lifes.h"
#include "game/flow/MenuButtons.h"
#include "game/flow/MinusLifeAnimComplete.h"
#include "game/flow/Pause.h"
#include "game/flow/Resume.h"
#include "game/flow/StartGame.h"
#include "game/player/PlayerCntrl.h"
#include "game/player/Trigger1.h"
#include "game/player/Trigger2.h"
#include "game/player/Trigger3.h"

// ---- score, services, ads
#include "game/ads/InterstitialAdsManager.h"
#include "game/ads/RewardedAdsManager.h"
#include "game/services/GoogleServices.h"

// ---- shop, settings, prototypes

namespace ll {

void registerGameBehaviours() {
  Registry& r = Registry::global();

  // ---- flow, player, lane, lives
  r.add<StartGame>("StartGame");
  r.add<GameLost>("GameLost");
  r.add<MenuButtons>("MenuButtons");
  r.add<Pause>("Pause");
  r.add<Resume>("Resume");
  r.add<PlayerCntrl>("PlayerCntrl");
  r.add<Trigger1>("Trigger1");
  r.add<Trigger2>("Trigger2");
  r.add<Trigger3>("Trigger3");
  r.add<Lifes>("Lifes");
  r.add<MinusLifeAnimComplete>("MinusLifeAnimComplete");

  // ---- score, services, ads
  r.add<GoogleServices>("GoogleServices");
  r.add<RewardedAdsManager>("RewardedAdsManager");
  r.add<InterstitialAdsManager>("InterstitialAdsManager");

  // ---- shop, settings, prototypes
}

}  // namespace ll
