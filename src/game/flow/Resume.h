// Resume — the pause screen's resume button: hides the screen and lets play run again.
#pragma once
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class Resume : public Behaviour {
 public:
  Object PauseCanvas;

  void OnGameResume();

  static void bind(Binder<Resume>& b);
};

}  // namespace ll
