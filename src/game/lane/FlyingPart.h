// FlyingPart — what the pieces of a broken log or rock share: drifting on, and going at the floor.
#pragma once
#include "host/Behaviour.h"

namespace ll {

class FlyingPart : public Behaviour {
 public:
  void onContact(Object other) override;

 protected:
  // One physics step of drift: on along the lanes' travel (-z) and sideways by `side` (-1 or +1), at
  // `speed` along each axis. Physics does the falling.
  void drift(float speed, float side) const;
};

}  // namespace ll
