// LaneMover — what the four motion behaviours share: travel towards the character, removal at the wall.
#include "game/lane/LaneMover.h"

namespace ll {

void LaneMover::onContact(Object other) {
  if (other.tag() == "Wall") remove(object());
}

void LaneMover::spinAndTravel(float spinRate, float speed) const {
  const float dt = rt().frameTime();
  object().rotateSelf({0, spinRate * dt, 0});
  travel(speed, dt);
}

void LaneMover::travel(float speed, float dt) const {
  object().translate({0, 0, -speed * dt});
}

void LaneMover::raise(float& speed, float& recorded) {
  if (speed <= 20) speed += 0.1f;
  recorded = speed;
}

}  // namespace ll
