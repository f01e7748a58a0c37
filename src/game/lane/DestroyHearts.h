// DestroyHearts — on hearts: a struck heart gives back one of the upper two lives; a missed one just goes.
#pragma once
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class DestroyHearts : public Behaviour {
 public:
  Object Hearts;  // "UICanvas", found at creation

  void onCreate() override;
  void onContact(Object other) override;

  static void bind(Binder<DestroyHearts>& b);
};

}  // namespace ll
