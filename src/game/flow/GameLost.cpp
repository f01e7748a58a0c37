// GameLost — on each character: the death animation once, then the frozen game-over screen.
#include "game/flow/GameLost.h"

#include <string>

#include "game/ads/InterstitialAdsManager.h"
#include "game/flow/Lifes.h"
#include "host/Prefs.h"

namespace ll {

void GameLost::OnGameLost() {
  // Several hits can end the last life before the animation is over; only the first one counts.
  if (i != 0) return;
  i = 1;
  AnimCntrl.setTrigger("Death");
}

void GameLost::OnDeathAnimComplete() {
  x2CoinsForAds.setActive(true);
  if (Lifes* lifes = UICanvas.behaviour<Lifes>()) lifes->LostCanvas.setActive(true);
  // The labels are found only now: a lookup sees active objects, and the screen was hidden until here.
  CoinsLost = find("CoinsLost");
  CoinsLost.text().setText(std::to_string(prefs().getInt("CurMoney")));
  ScoreLost = find("ScoreLost");
  ScoreLost.text().setText(std::to_string(prefs().getInt("CurScore")));
  if (auto* ads = find("Main Camera").behaviour<InterstitialAdsManager>()) ads->GameOverAd();
  rt().setTimeScale(0);
  i = 0;
}

void GameLost::OnRewardedVideoShow() {}

void GameLost::bind(Binder<GameLost>& b) {
  b.field("UICanvas", &GameLost::UICanvas);
  b.field("x2CoinsForAds", &GameLost::x2CoinsForAds);
  b.state("CoinsLost", &GameLost::CoinsLost);
  b.state("ScoreLost", &GameLost::ScoreLost);
  b.field("AnimCntrl", &GameLost::AnimCntrl);
  b.state("i", &GameLost::i);
  b.op("OnGameLost", &GameLost::OnGameLost);
  b.op("OnDeathAnimComplete", &GameLost::OnDeathAnimComplete);
  b.op("OnRewardedVideoShow", &GameLost::OnRewardedVideoShow);
}

}  // namespace ll
