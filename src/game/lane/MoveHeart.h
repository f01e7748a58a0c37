// MoveHeart — on hearts: spin and travel down the lane each frame.
#pragma once
#include "game/lane/LaneMover.h"
#include "host/Registry.h"

namespace ll {

class MoveHeart : public LaneMover {
 public:
  float speedr = 100;  // degrees per second
  float curspeed = 0;
  float speedt = 10;  // the travel speed; the ramp raises it on the template

  void onFrame() override { spinAndTravel(speedr, speedt); }
  void IncreaseSpeed() { raise(speedt, curspeed); }

  static void bind(Binder<MoveHeart>& b);
};

}  // namespace ll
