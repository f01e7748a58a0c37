// MoveWoods — on logs: travel down the lane each physics step and sink past the sinking line.
#pragma once
#include "game/lane/LaneMover.h"
#include "host/Registry.h"

namespace ll {

class MoveWoods : public LaneMover {
 public:
  float speed = 10;  // the ramp raises it on the template
  float curspeed = 10;

  void onStep() override;
  void IncreaseSpeed() { raise(speed, curspeed); }

  static void bind(Binder<MoveWoods>& b);
};

}  // namespace ll
