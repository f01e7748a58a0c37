// Trigger3 — the right lane's zone at the spawn line: whether an object is there for the spawners.
#include "game/player/Trigger3.h"

namespace ll {

void Trigger3::bind(Binder<Trigger3>& b) {
  b.state("t3", &Trigger3::t3);
  b.state("ti3", &Trigger3::ti3);
}

}  // namespace ll
