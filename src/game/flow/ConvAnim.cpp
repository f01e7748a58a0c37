// ConvAnim — on each conveyor: the playback speed of its belt animation, raised by the speed ramp.
#include "game/flow/ConvAnim.h"

namespace ll {

void ConvAnim::onStart() {
  Conv = object().animator();
  speed = 1;
  Conv.setSpeed(1);
}

void ConvAnim::OnGameStart() {
  Conv.setSpeed(speed);
}

void ConvAnim::bind(Binder<ConvAnim>& b) {
  b.state("Conv", &ConvAnim::Conv);
  b.state("speed", &ConvAnim::speed);
  b.op("OnGameStart", &ConvAnim::OnGameStart);
}

}  // namespace ll
