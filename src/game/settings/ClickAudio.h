// ClickAudio — a button's click sound, silent while the sound switch is off.
#pragma once
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class ClickAudio : public Behaviour {
 public:
  void OnClickAudio();

  static void bind(Binder<ClickAudio>& b);
};

}  // namespace ll
