// GameLost — on each character: the death animation once, then the frozen game-over screen.
#pragma once
#include <cstdint>

#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class GameLost : public Behaviour {
 public:
  Object UICanvas;  // carries Lifes, whose LostCanvas is the game-over screen
  Object x2CoinsForAds;
  Object CoinsLost;  // set at the end of the death animation
  Object ScoreLost;  // set at the end of the death animation
  Animator AnimCntrl;
  int32_t i = 0;  // 1 while the death animation runs

  void OnGameLost();
  void OnDeathAnimComplete();
  // The x2-coins button; the coin doubling belongs to the advertising code.
  void OnRewardedVideoShow();

  static void bind(Binder<GameLost>& b);
};

}  // namespace ll
