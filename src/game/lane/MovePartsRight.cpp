// MovePartsRight — on pieces of broken logs and rocks that fly off towards +x.
#include "game/lane/MovePartsRight.h"

namespace ll {

void MovePartsRight::bind(Binder<MovePartsRight>& b) {
  b.field("speed", &MovePartsRight::speed);
}

}  // namespace ll
