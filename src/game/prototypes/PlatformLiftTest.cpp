// PlatformLiftTest — a platform floating between its start height and one unit above, on the play clock.
#include "game/prototypes/PlatformLiftTest.h"

#include "host/Runtime.h"
#include "host/Trig.h"

namespace ll {

void PlatformLiftTest::onStart() {
  startPos = object().position();
}

void PlatformLiftTest::onFrame() {
  sinFloat = trig::sin(rt().playTime()) * 0.5f + 0.5f;
  object().setPosition({startPos.x, startPos.y + sinFloat, startPos.z});
}

void PlatformLiftTest::bind(Binder<PlatformLiftTest>& b) {
  b.state("startPos", &PlatformLiftTest::startPos);
  b.state("sinFloat", &PlatformLiftTest::sinFloat);
}

}  // namespace ll
