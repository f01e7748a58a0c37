// RotateScript — spins its object a fixed step about its own up axis every rendered frame.
#include "game/prototypes/RotateScript.h"

namespace ll {

// Per frame on purpose: the spin follows the frame rate.
void RotateScript::onFrame() {
  object().rotateSelf({0, 5, 0});
}

}  // namespace ll
