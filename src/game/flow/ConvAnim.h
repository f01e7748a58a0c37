// ConvAnim — on each conveyor: the playback speed of its belt animation, raised by the speed ramp.
#pragma once
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class ConvAnim : public Behaviour {
 public:
  Animator Conv;    // the own animator, taken at start
  float speed = 0;  // 1 from the start on

  void onStart() override;
  void OnGameStart();

  static void bind(Binder<ConvAnim>& b);
};

}  // namespace ll
