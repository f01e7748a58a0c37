// SlimeMoveTest — a slime creeping round a circle: a small step forward and a turn every frame.
#include "game/prototypes/SlimeMoveTest.h"

namespace ll {

// Per frame, not per second: 240 frames make one turn of a four-unit circle.
void SlimeMoveTest::onFrame() {
  object().translateSelf({0, 0, 1.0f / 60.0f});
  object().rotateSelf({0, 1.5f, 0});
}

}  // namespace ll
