// HighScoreCount — the main menu's best-score label.
#pragma once
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class HighScoreCount : public Behaviour {
 public:
  void onStart() override;
  void HighScoreUpdate();

  static void bind(Binder<HighScoreCount>& b);
};

}  // namespace ll
