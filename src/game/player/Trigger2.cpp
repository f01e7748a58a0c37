// Trigger2 — the middle lane's zone at the spawn line: whether an object is there for the spawners.
#include "game/player/Trigger2.h"

namespace ll {

void Trigger2::bind(Binder<Trigger2>& b) {
  b.state("t2", &Trigger2::t2);
  b.state("ti2", &Trigger2::ti2);
}

}  // namespace ll
