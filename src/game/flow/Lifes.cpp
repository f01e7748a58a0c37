// Lifes — the three lives with their hearts, the last life's hand-over to game over, and the two bonuses.
#include "game/flow/Lifes.h"

#include <cmath>
#include <string>

#include "game/SaveKeys.h"
#include "game/flow/GameLost.h"
#include "host/Prefs.h"

namespace ll {

namespace {

// Keeps three life flags in step with three heart objects and sells two bonuses from the stored
// coin balance. A hit clears one flag in loseLife, and OnHeartSetActive then settles the outcome:
// the heart goes dark, immortality sets the flag again, or the last life ends the game. Ending
// only notifies GameLost, which shows LostCanvas after its death animation. Bonuses check the
// balance first, and their notices and the immortality are ended by delayed calls.
constexpr int kExtraLifePrice = 200;
constexpr int kImmortalityPrice = 500;
constexpr float kImmortalitySeconds = 15;
constexpr float kNoticeSeconds = 2;

// The label format "F0": the nearest whole number, halves away from zero, never "-0".
std::string wholeSeconds(float seconds) {
  // A timer of 14.5 reads "15" and 14.4 reads "14"; -0.3 reads "0" because the rounded value is an
  // integer.
  return std::to_string(std::lround(seconds));
}

}  // namespace

// ---- start and the countdown

void Lifes::onStart() {
  // LostCanvas has to start hidden: GameLost shows it at the end of the death animation and only
  // then looks up the labels on it.
  for (Object* hidden :
       {&MinusLifeImage, &ImmortalityImage, &ImmortalityTimer, &PlusLifeImage, &NoMoneyText, &LostCanvas})
    hidden->setActive(false);
  for (Object* heart : {&heart1, &heart2, &heart3}) heart->setActive(true);
  life1 = life2 = life3 = true;
  immortality = false;
}

void Lifes::onStep() {
  // The label only counts down; immortality itself ends by its delayed call.
  if (!ImmortalityTimer.activeSelf()) return;
  timer -= rt().stepTime();
  ImmortalityTimer.text().setText(wholeSeconds(timer));
}

// ---- losing and regaining lives

void Lifes::loseLife() {
  // Three hits without immortality take the flags from 1,1,1 to 1,1,0, then 1,0,0, then 0,0,0.
  if (life2) {
    if (life3)
      life3 = false;
    else
      life2 = false;
  } else {
    life1 = false;
  }
  // The flag is cleared before this call because the update decides from the flags; under
  // immortality it sets the cleared one again.
  OnHeartSetActive();
}

void Lifes::giveLifeBack() {
  // With life1 set, life3 implies life2, so this one test is enough to know that nothing is
  // missing.
  if (!life3) restoreNextLife();
}

// Callers check life3 first. The heart is switched on directly instead of through
// OnHeartSetActive: going from 1,0,0 to 1,1,0, that update would find life3 still clear and replay
// the life-lost animation.
void Lifes::restoreNextLife() {
  if (life2) {
    life3 = true;
    heart3.setActive(true);
  } else {
    life2 = true;
    heart2.setActive(true);
  }
}

void Lifes::OnHeartSetActive() {
  updateUpperHeart(life3, heart3);
  updateUpperHeart(life2, heart2);
  // life1 comes last and has its own branch, since losing it ends the game instead of just hiding
  // a heart.
  if (life1)
    heart1.setActive(true);
  else if (immortality)
    life1 = true;
  else
    lastLifeLost();
}

// The flag is taken by reference, so setting it here changes the member itself.
void Lifes::updateUpperHeart(bool& life, Object& heart) {
  if (life) {
    heart.setActive(true);
  } else if (immortality) {
    life = true;  // the heart keeps whatever it showed
  } else {
    heart.setActive(false);
    // Hidden and shown again so that its animation starts from the beginning.
    MinusLifeImage.setActive(false);
    MinusLifeImage.setActive(true);
  }
}

void Lifes::lastLifeLost() {
  heart1.setActive(false);
  PlayerCntrlCanvas.setActive(false);
  BonusCanvas.setActive(false);
  // From here on both bonus handlers return at once, before touching the balance.
  lastLifeGone_ = true;
  // Every shown character hears of it; GameLost ignores the calls after the first.
  for (const Object& character : Characters)
    if (character.activeSelf())
      if (GameLost* lost = character.behaviour<GameLost>()) lost->OnGameLost();
}

// ---- the bonuses

void Lifes::OnPlusLifeBonus() {
  if (lastLifeGone_) return;
  // Exactly 200 coins are enough, 199 bring up the notice. This test precedes the one for full
  // lives, so a short balance is reported even when no life is missing.
  if (prefs().getInt(keys::kMoney) < kExtraLifePrice) {
    showNoMoney();
    return;
  }
  // With all three lives there is nothing to sell, so the handler leaves before any coins are
  // taken.
  if (life3) return;
  restoreNextLife();
  spend(kExtraLifePrice);
  PlusLifeImage.setActive(true);
  // The text must match the operation name given in bind, so rename both together.
  invoke("OnPlusLifeImageUnActive", kNoticeSeconds);
}

void Lifes::OnImmortalityActive() {
  // The visible image doubles as the mark of a running bonus, so a second press neither charges
  // again nor extends the time.
  if (lastLifeGone_ || ImmortalityImage.activeSelf()) return;
  // Testing and paying are one step here, so immortality starts only once the 500 coins are taken.
  if (!spend(kImmortalityPrice)) {
    showNoMoney();
    return;
  }
  immortality = true;
  ImmortalityImage.setActive(true);
  ImmortalityTimer.setActive(true);
  // Written at once, because the label would otherwise keep its old text until the next onStep.
  ImmortalityTimer.text().setText(wholeSeconds(kImmortalitySeconds));
  timer = kImmortalitySeconds;
  // Uses the same constant as the countdown, so the label and the real end stay in line.
  invoke("OnImmortalUnactive", kImmortalitySeconds);
}

bool Lifes::spend(int price) {
  // The balance cannot go below zero through this: 500 coins at a price of 500 leave 0, and 499
  // are refused untouched.
  if (prefs().getInt(keys::kMoney) < price) return false;
  prefs().together([&] { prefs().setInt(keys::kMoney, prefs().getInt(keys::kMoney) - price); });
  return true;
}

void Lifes::OnImmortalUnactive() {
  immortality = false;
  ImmortalityImage.setActive(false);
  ImmortalityTimer.setActive(false);
}

void Lifes::showNoMoney() {
  NoMoneyText.setActive(true);
  invoke("NoMoneyTextUnActive", kNoticeSeconds);
}

void Lifes::NoMoneyTextUnActive() {
  NoMoneyText.setActive(false);
}

void Lifes::OnPlusLifeImageUnActive() {
  PlusLifeImage.setActive(false);
}

// ---- bindings

void Lifes::bind(Binder<Lifes>& b) {
  // Values the class sets itself are bound as state, the scene objects it works on as fields.
  b.state("life1", &Lifes::life1);
  b.state("life2", &Lifes::life2);
  b.state("life3", &Lifes::life3);
  b.state("immortality", &Lifes::immortality);
  b.state("timer", &Lifes::timer);
  b.field("heart1", &Lifes::heart1);
  b.field("heart2", &Lifes::heart2);
  b.field("heart3", &Lifes::heart3);
  b.field("LostCanvas", &Lifes::LostCanvas);
  b.field("PlayerCntrlCanvas", &Lifes::PlayerCntrlCanvas);
  b.field("BonusCanvas", &Lifes::BonusCanvas);
  b.field("Characters", &Lifes::Characters);
  b.field("PlusLifeImage", &Lifes::PlusLifeImage);
  b.field("ImmortalityImage", &Lifes::ImmortalityImage);
  b.field("ImmortalityTimer", &Lifes::ImmortalityTimer);
  b.field("NoMoneyText", &Lifes::NoMoneyText);
  b.field("MinusLifeImage", &Lifes::MinusLifeImage);
  b.op("OnHeartSetActive", &Lifes::OnHeartSetActive);
  b.op("OnPlusLifeBonus", &Lifes::OnPlusLifeBonus);
  b.op("OnImmortalityActive", &Lifes::OnImmortalityActive);
  // This operation and the two after it are the targets of the delayed calls above.
  b.op("OnImmortalUnactive", &Lifes::OnImmortalUnactive);
  b.op("NoMoneyTextUnActive", &Lifes::NoMoneyTextUnActive);
  b.op("OnPlusLifeImageUnActive", &Lifes::OnPlusLifeImageUnActive);
}

}  // namespace ll
