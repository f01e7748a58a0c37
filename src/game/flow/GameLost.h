// GameLost — on each character: the death animation once, the frozen game-over screen, the coin doubling.
#pragma once
#include <cstdint>

#include "game/ads/RewardedVideo.h"
#include "host/Registry.h"

namespace ll {

class GameLost : public RewardedVideo {
 public:
  Object UICanvas;  // carries Lifes, whose LostCanvas is the game-over screen
  Object x2CoinsForAds;
  Object CoinsLost;  // set at the end of the death animation
  Object ScoreLost;  // set at the end of the death animation
  Object NewBest;    // the game-over screen's mark of a best score this game stored
  Animator AnimCntrl;
  int32_t i = 0;           // 1 while the death animation runs
  int32_t curMoney = 0;    // what the last watched video paid: twice the game's coins
  int32_t bestBefore = 0;  // "HighScore" before this game: the character starts before any point

  void onStart() override;

  void OnGameLost();
  void OnDeathAnimComplete();
  void OnRewardedVideoShow();
  void HandleUserEarnedReward(const Reward& reward) override;
  void HandleRewardedAdClosed() override;

  static void bind(Binder<GameLost>& b);
};

}  // namespace ll
