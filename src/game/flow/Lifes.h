// Lifes — the three lives with their hearts, the last life's hand-over to game over, and the two bonuses.
#pragma once
#include <vector>

#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class Lifes : public Behaviour {
 public:
  // Set = that life is still there (all three from the start on). While life1 is set the flags form a
  // prefix: life3 implies life2.
  bool life1 = false, life2 = false, life3 = false;
  bool immortality = false;
  float timer = 0;  // seconds shown on the immortality countdown
  Object heart1, heart2, heart3;
  Object LostCanvas;
  Object PlayerCntrlCanvas;
  Object BonusCanvas;  // the bonus buttons, put away with the last life
  std::vector<Object> Characters;
  Object PlusLifeImage;
  Object ImmortalityImage;
  Object ImmortalityTimer;
  Object NoMoneyText;
  Object MinusLifeImage;

  void onStart() override;
  void onStep() override;

  void OnHeartSetActive();
  void OnPlusLifeBonus();
  void OnImmortalityActive();
  void OnImmortalUnactive();
  void NoMoneyTextUnActive();
  void OnPlusLifeImageUnActive();

  // What a log or a rock costs: exactly one flag, the highest first, then the heart update.
  void loseLife();
  // What a heart pickup gives: the next missing life of the upper two, nothing with all three.
  void giveLifeBack();

  static void bind(Binder<Lifes>& b);

 private:
  void restoreNextLife();
  void updateUpperHeart(bool& life, Object& heart);
  void lastLifeLost();
  void showNoMoney();
  // Reads the balance afresh and spends `price` only when it is covered; false leaves it as it was.
  bool spend(int price);

  // Once the last life is gone the game is over: a bonus bought then would take coins for nothing.
  bool lastLifeGone_ = false;
};

}  // namespace ll
