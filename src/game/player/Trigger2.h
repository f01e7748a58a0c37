// Trigger2 — the middle lane's zone at the spawn line: whether an object is there for the spawners.
#pragma once
#include <cstdint>

#include "game/player/LaneZone.h"
#include "host/Registry.h"

namespace ll {

class Trigger2 : public LaneZone {
 public:
  bool t2 = false;
  int32_t ti2 = 0;

  void onTriggerEnter(Object other) override { enter(t2, ti2, other); }
  void onTriggerExit(Object) override { leave(t2, ti2); }

  static void bind(Binder<Trigger2>& b);
};

}  // namespace ll
