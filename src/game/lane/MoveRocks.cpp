// MoveRocks — on rocks: travel down the lane each physics step.
#include "game/lane/MoveRocks.h"

namespace ll {

void MoveRocks::bind(Binder<MoveRocks>& b) {
  b.field("speed", &MoveRocks::speed);
  b.state("curspeed", &MoveRocks::curspeed);
  b.op("IncreaseSpeed", &MoveRocks::IncreaseSpeed);
}

}  // namespace ll
