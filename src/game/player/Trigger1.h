// Trigger1 — the left lane's zone at the spawn line: whether an object is there for the spawners.
#pragma once
#include <cstdint>

#include "game/player/LaneZone.h"
#include "host/Registry.h"

namespace ll {

class Trigger1 : public LaneZone {
 public:
  bool t1 = false;
  int32_t ti1 = 0;

  void onTriggerEnter(Object other) override { enter(t1, ti1, other); }
  void onTriggerExit(Object) override { leave(t1, ti1); }

  static void bind(Binder<Trigger1>& b);
};

}  // namespace ll
