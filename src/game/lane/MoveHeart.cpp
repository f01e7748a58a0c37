// MoveHeart — on hearts: spin and travel down the lane each frame.
#include "game/lane/MoveHeart.h"

namespace ll {

void MoveHeart::bind(Binder<MoveHeart>& b) {
  b.state("speedr", &MoveHeart::speedr);
  b.state("curspeed", &MoveHeart::curspeed);
  b.field("speedt", &MoveHeart::speedt);
  b.op("IncreaseSpeed", &MoveHeart::IncreaseSpeed);
}

}  // namespace ll
