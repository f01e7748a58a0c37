// Score — counts the points of the weapon's logs, keeps the best score and reports score achievements.
#pragma once
#include <cstdint>

#include "host/Behaviour.h"
#include "host/Components.h"
#include "host/Registry.h"

namespace ll {

class Score : public Behaviour {
 public:
  int32_t scorecount = 0;
  TextLabel score;
  Object scoretext;
  int32_t weaponmultiplier = 1;
  int32_t x2multiplier = 1;
  int32_t i = 0;

  void onStart() override;
  void onContact(Object other) override;

  static void bind(Binder<Score>& b);

 private:
  void firstContact();
  void scoreBrokenLog();
  void submitBest();
  void reportAchievements();
  int32_t currentMultiplier() const;
};

}  // namespace ll
