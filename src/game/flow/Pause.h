// Pause — the pause button: shows the pause screen and freezes play.
#pragma once
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class Pause : public Behaviour {
 public:
  Object PauseCanvas;

  void OnGamePause();

  static void bind(Binder<Pause>& b);
};

}  // namespace ll
