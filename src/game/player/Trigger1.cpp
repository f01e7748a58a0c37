// Trigger1 — the left lane's zone at the spawn line: whether an object is there for the spawners.
#include "game/player/Trigger1.h"

namespace ll {

void Trigger1::bind(Binder<Trigger1>& b) {
  b.state("t1", &Trigger1::t1);
  b.state("ti1", &Trigger1::ti1);
}

}  // namespace ll
