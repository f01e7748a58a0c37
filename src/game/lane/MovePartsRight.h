// MovePartsRight — on pieces of broken logs and rocks that fly off towards +x.
#pragma once
#include "game/lane/FlyingPart.h"
#include "host/Registry.h"

namespace ll {

class MovePartsRight : public FlyingPart {
 public:
  float speed = 2;  // units per second along each axis

  void onStep() override { drift(speed, 1); }

  static void bind(Binder<MovePartsRight>& b);
};

}  // namespace ll
