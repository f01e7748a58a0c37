// SlimeMoveTest — a slime creeping round a circle: a small step forward and a turn every frame.
#pragma once
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class SlimeMoveTest : public Behaviour {
 public:
  void onFrame() override;

  static void bind(Binder<SlimeMoveTest>&) {}
};

}  // namespace ll
