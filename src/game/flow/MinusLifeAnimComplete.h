// MinusLifeAnimComplete — on the life-lost image: hides it when its animation has played once.
#pragma once
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class MinusLifeAnimComplete : public Behaviour {
 public:
  Object MinusLifeImage;

  void OnMinusLifeAnimComplete();

  static void bind(Binder<MinusLifeAnimComplete>& b);
};

}  // namespace ll
