// ChooseWeapon — the weapons page's Select: makes the focused, owned weapon the one that plays.
#pragma once
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class ChooseWeapon : public Behaviour {
 public:
  Object BuyButton, SelectButton, ChoosedImage, Weapons;

  void OnChooseWeapons();

  static void bind(Binder<ChooseWeapon>& b);
};

}  // namespace ll
