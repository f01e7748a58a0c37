// MoveRocks — on rocks: travel down the lane each physics step.
#pragma once
#include "game/lane/LaneMover.h"
#include "host/Registry.h"

namespace ll {

class MoveRocks : public LaneMover {
 public:
  float speed = 10;  // the ramp raises it on the templates
  float curspeed = 0;

  void onStep() override { travel(speed, rt().stepTime()); }
  void IncreaseSpeed() { raise(speed, curspeed); }

  static void bind(Binder<MoveRocks>& b);
};

}  // namespace ll
