// Pause — the pause button: shows the pause screen and freezes play.
#include "game/flow/Pause.h"

namespace ll {

void Pause::OnGamePause() {
  PauseCanvas.setActive(true);
  rt().setTimeScale(0);
}

void Pause::bind(Binder<Pause>& b) {
  b.field("PauseCanvas", &Pause::PauseCanvas);
  b.op("OnGamePause", &Pause::OnGamePause);
}

}  // namespace ll
