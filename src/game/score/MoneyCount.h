// MoneyCount — the main menu's coin balance label.
#pragma once
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class MoneyCount : public Behaviour {
 public:
  void onStart() override;
  void MoneyUpdate();

  static void bind(Binder<MoneyCount>& b);
};

}  // namespace ll
