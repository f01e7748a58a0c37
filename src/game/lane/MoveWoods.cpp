// MoveWoods — on logs: travel down the lane each physics step and sink past the sinking line.
#include "game/lane/MoveWoods.h"

namespace ll {

namespace {
// Just before the character: a log that gets this far without being struck drops onto the floor.
constexpr float kSinkingLineZ = -21.7f;
constexpr float kSinkSpeed = 4;
}  // namespace

void MoveWoods::onStep() {
  const float dt = rt().stepTime();
  travel(speed, dt);
  if (object().position().z <= kSinkingLineZ) object().translate({0, -kSinkSpeed * dt, 0});
}

void MoveWoods::bind(Binder<MoveWoods>& b) {
  b.field("speed", &MoveWoods::speed);
  b.state("curspeed", &MoveWoods::curspeed);
  b.op("IncreaseSpeed", &MoveWoods::IncreaseSpeed);
}

}  // namespace ll
