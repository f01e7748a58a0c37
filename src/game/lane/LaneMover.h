// LaneMover — what the four motion behaviours share: travel towards the character, removal at the wall.
#pragma once
#include "host/Behaviour.h"

namespace ll {

class LaneMover : public Behaviour {
 public:
  void onContact(Object other) override;

 protected:
  // Coins and hearts, each frame: a spin about the own vertical axis, then travel in world z, so the
  // spin never bends the path.
  void spinAndTravel(float spinRate, float speed) const;
  void travel(float speed, float dt) const;
  // Raises a travel speed by a tenth while it is at most 20, then records it, raised or not.
  static void raise(float& speed, float& recorded);
};

}  // namespace ll
