// GameLost — on each character: the death animation once, the frozen game-over screen, the coin doubling.
#include "game/flow/GameLost.h"

#include <string>

#include "BuildConfig.h"
#include "game/SaveKeys.h"
#include "game/ads/InterstitialAdsManager.h"
#include "game/flow/Lifes.h"
#include "game/score/Wallet.h"
#include "host/Prefs.h"

namespace ll {

// Only the shown character gets here: its start runs when it is first shown.
void GameLost::onStart() {
  bestBefore = prefs().getInt(keys::kHighScore);
  CreateAndLoadRewardedAd(config::kAdGameOver, true);
}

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
  CoinsLost.text().setText(std::to_string(prefs().getInt(keys::kCurMoney)));
  ScoreLost = find("ScoreLost");
  ScoreLost.text().setText(std::to_string(prefs().getInt(keys::kCurScore)));
  NewBest.setActive(prefs().getInt(keys::kCurScore) > bestBefore);
  if (prefs().getString(keys::kSound) != keys::kOff) find("GameOverAudio").audio().play();
  if (auto* ads = find("Main Camera").behaviour<InterstitialAdsManager>()) ads->GameOverAd();
  rt().setTimeScale(0);
  i = 0;
}

// The x2 control is bound to every character, and a character met earlier (the menu's Duck) holds a
// video of its own: only the one in play offers its video, so one game shows one.
void GameLost::OnRewardedVideoShow() {
  if (object().activeInHierarchy()) UserChoseToWatchAd();
}

// The game's coins are already in the balance; the video adds twice as many on top. The paid reward
// takes the offer away, and a reward that comes after that (a client that rewards twice or plays a
// queued show) pays nothing: one game's coins are doubled once.
void GameLost::HandleUserEarnedReward(const Reward&) {
  if (!x2CoinsForAds.activeSelf()) return;
  curMoney = saturatingSum(prefs().getInt(keys::kCurMoney), prefs().getInt(keys::kCurMoney));
  prefs().together([&] { addSaturating(prefs(), keys::kMoney, curMoney); });
  CoinsLost = find("CoinsLost");
  CoinsLost.text().setText(std::to_string(curMoney));
  x2CoinsForAds.setActive(false);
}

void GameLost::HandleRewardedAdClosed() {
  RewardedVideo::HandleRewardedAdClosed();
  CreateAndLoadRewardedAd(config::kAdGameOver, true);
}

void GameLost::bind(Binder<GameLost>& b) {
  b.field("UICanvas", &GameLost::UICanvas);
  b.field("x2CoinsForAds", &GameLost::x2CoinsForAds);
  b.state("CoinsLost", &GameLost::CoinsLost);
  b.state("ScoreLost", &GameLost::ScoreLost);
  b.field("NewBest", &GameLost::NewBest);
  b.state("bestBefore", &GameLost::bestBefore);
  b.field("AnimCntrl", &GameLost::AnimCntrl);
  b.state("i", &GameLost::i);
  b.state("curMoney", &GameLost::curMoney);
  b.op("OnGameLost", &GameLost::OnGameLost);
  b.op("OnDeathAnimComplete", &GameLost::OnDeathAnimComplete);
  b.op("OnRewardedVideoShow", &GameLost::OnRewardedVideoShow);
}

}  // namespace ll
