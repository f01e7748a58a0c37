// MovePartsLeft — on pieces of broken logs and rocks that fly off towards -x.
#include "game/lane/MovePartsLeft.h"

namespace ll {

void MovePartsLeft::bind(Binder<MovePartsLeft>& b) {
  b.field("speed", &MovePartsLeft::speed);
}

}  // namespace ll
