// x2Multiplier — the twenty-second double-points spell an x2 coin gives the weapon that strikes it.
#pragma once
#include <cstdint>

#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class x2Multiplier : public Behaviour {
 public:
  int32_t x2multiplier = 1;
  float x2bonustimer = 0;
  Object x2BonusImage;
  Object x2BonusTimer;

  void onStart() override;
  void onContact(Object other) override;
  void onFrame() override;

  void MinusMultiplier();

  static void bind(Binder<x2Multiplier>& b);
};

}  // namespace ll
