// MoveCoins — on coins and x2 coins: spin and travel down the lane each frame.
#pragma once
#include "game/lane/LaneMover.h"
#include "host/Registry.h"

namespace ll {

class MoveCoins : public LaneMover {
 public:
  float speedr = 100;  // degrees per second
  float speed = 10;    // the ramp raises it on the templates
  float curspeed = 0;

  void onFrame() override { spinAndTravel(speedr, speed); }
  void IncreaseSpeed() { raise(speed, curspeed); }

  static void bind(Binder<MoveCoins>& b);
};

}  // namespace ll
