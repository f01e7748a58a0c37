// x2Multiplier — the twenty-second double-points spell an x2 coin gives the weapon that strikes it.
#include "game/score/x2Multiplier.h"

#include <cmath>
#include <string>

#include "game/flow/StartGame.h"
#include "host/Components.h"

namespace ll {

void x2Multiplier::onStart() {
  if (auto* game = find("StartStopGame").behaviour<StartGame>()) {
    x2BonusImage = game->x2BonusImage;
    x2BonusTimer = game->x2BonusTimer;
  }
  x2multiplier = 1;
}

void x2Multiplier::onContact(Object other) {
  if (other.tag() != "x2Coin") return;
  x2bonustimer = 20.0f;
  x2BonusTimer.setActive(true);
  x2BonusImage.setActive(true);
  x2multiplier = 2;
}

void x2Multiplier::onFrame() {
  if (x2BonusTimer.activeSelf()) {
    x2bonustimer -= rt().frameTime();
    // "F0": the nearest whole number, as the countdown label has always shown it.
    x2BonusTimer.text().setText(std::to_string(static_cast<long>(std::lround(x2bonustimer))));
  }
  if (x2bonustimer < 0) MinusMultiplier();
}

void x2Multiplier::MinusMultiplier() {
  x2BonusImage.setActive(false);
  x2BonusTimer.setActive(false);
  x2multiplier = 1;
}

void x2Multiplier::bind(Binder<x2Multiplier>& b) {
  b.state("x2multiplier", &x2Multiplier::x2multiplier);
  b.state("x2bonustimer", &x2Multiplier::x2bonustimer);
  b.state("x2BonusImage", &x2Multiplier::x2BonusImage);
  b.state("x2BonusTimer", &x2Multiplier::x2BonusTimer);
  b.op("MinusMultiplier", &x2Multiplier::MinusMultiplier);
}

}  // namespace ll
