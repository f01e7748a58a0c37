// MoveCoins — on coins and x2 coins: spin and travel down the lane each frame.
#include "game/lane/MoveCoins.h"

namespace ll {

void MoveCoins::bind(Binder<MoveCoins>& b) {
  b.state("speedr", &MoveCoins::speedr);
  b.field("speed", &MoveCoins::speed);
  b.field("curspeed", &MoveCoins::curspeed);
  b.op("IncreaseSpeed", &MoveCoins::IncreaseSpeed);
}

}  // namespace ll
