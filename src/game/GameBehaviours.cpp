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
}

}  // namespace ll
