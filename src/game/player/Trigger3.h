// Trigger3 — the right lane's zone at the spawn line: whether an object is there for the spawners.
#pragma once
#include <cstdint>

#include "game/player/LaneZone.h"
#include "host/Registry.h"

namespace ll {

class Trigger3 : public LaneZone {
 public:
  bool t3 = false;
  int32_t ti3 = 0;

  void onTriggerEnter(Object other) override { enter(t3, ti3, other); }
  void onTriggerExit(Object) override { leave(t3, ti3); }

  static void bind(Binder<Trigger3>& b);
};

}  // namespace ll
