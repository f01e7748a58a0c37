// FlyingPart — what the pieces of a broken log or rock share: drifting on, and going at the floor.
#include "game/lane/FlyingPart.h"

namespace ll {

void FlyingPart::onContact(Object other) {
  if (other.tag() == "Floor") remove(object());
}

void FlyingPart::drift(float speed, float side) const {
  const float step = speed * rt().stepTime();
  object().translate({0, 0, -step});
  object().translate({side * step, 0, 0});
}

}  // namespace ll
