// PlatformLiftTest — a platform floating between its start height and one unit above, on the play clock.
#pragma once
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class PlatformLiftTest : public Behaviour {
 public:
  Vec3 startPos;
  float sinFloat = 0;

  void onStart() override;
  void onFrame() override;

  static void bind(Binder<PlatformLiftTest>& b);
};

}  // namespace ll
