// PlayerJumpTest — a figure that jumps on a tap and may jump again a moment after it lands.
#include "game/prototypes/PlayerJumpTest.h"

namespace ll {

void PlayerJumpTest::onStart() {
  anim = object().animator();
  rb = object().rigidBody();
}

void PlayerJumpTest::onTap() {
  if (jump) return;
  jump = true;
  anim.setBool("jump", true);
  anim.setBool("land", false);
  rb.addForce({0, 200, 0});
}

void PlayerJumpTest::onContact(Object) {
  if (!jump) return;
  invoke("JumpReset", 0.25f);
  anim.setBool("jump", false);
  anim.setBool("land", true);
}

void PlayerJumpTest::JumpReset() {
  jump = false;
}

void PlayerJumpTest::bind(Binder<PlayerJumpTest>& b) {
  b.state("anim", &PlayerJumpTest::anim);
  b.state("jump", &PlayerJumpTest::jump);
  b.op("JumpReset", &PlayerJumpTest::JumpReset);
}

}  // namespace ll
