// RotateScript — spins its object a fixed step about its own up axis every rendered frame.
#pragma once
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class RotateScript : public Behaviour {
 public:
  void onFrame() override;

  static void bind(Binder<RotateScript>&) {}
};

}  // namespace ll
