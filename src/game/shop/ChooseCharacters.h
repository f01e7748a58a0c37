// ChooseCharacters — the characters page's Select: makes the focused, owned character the one that plays.
#pragma once
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class ChooseCharacters : public Behaviour {
 public:
  Object BuyButton, SelectButton, ChoosedImage, Characters;

  void OnChooseCharacters();

  static void bind(Binder<ChooseCharacters>& b);
};

}  // namespace ll
