// PlayerJumpTest — a figure that jumps on a tap and may jump again a moment after it lands.
#pragma once
#include "host/Behaviour.h"
#include "host/Components.h"
#include "host/Registry.h"

namespace ll {

class PlayerJumpTest : public Behaviour {
 public:
  Animator anim;
  RigidBody rb;
  bool jump = false;

  void onStart() override;
  void onTap() override;
  void onContact(Object other) override;

  void JumpReset();

  static void bind(Binder<PlayerJumpTest>& b);
};

}  // namespace ll
