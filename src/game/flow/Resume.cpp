// Resume — the pause screen's resume button: hides the screen and lets play run again.
#include "game/flow/Resume.h"

namespace ll {

void Resume::OnGameResume() {
  PauseCanvas.setActive(false);
  rt().setTimeScale(1);
}

void Resume::bind(Binder<Resume>& b) {
  b.field("PauseCanvas", &Resume::PauseCanvas);
  b.op("OnGameResume", &Resume::OnGameResume);
}

}  // namespace ll
