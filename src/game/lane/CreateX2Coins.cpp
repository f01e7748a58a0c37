// CreateX2Coins — puts the rare x2 coin into the lanes.
#include "game/lane/CreateX2Coins.h"

namespace ll {

Object CreateX2Coins::pickTemplate() {
  return coin;
}

void CreateX2Coins::bind(Binder<CreateX2Coins>& b) {
  bindCommon(b);
  b.field("coin", &CreateX2Coins::coin);
  b.state("i", own<CreateX2Coins>(&Spawner::i));
}

}  // namespace ll
