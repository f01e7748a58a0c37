// MinusLifeAnimComplete — on the life-lost image: hides it when its animation has played once.
#include "game/flow/MinusLifeAnimComplete.h"

namespace ll {

void MinusLifeAnimComplete::OnMinusLifeAnimComplete() {
  MinusLifeImage.setActive(false);
}

void MinusLifeAnimComplete::bind(Binder<MinusLifeAnimComplete>& b) {
  b.field("MinusLifeImage", &MinusLifeAnimComplete::MinusLifeImage);
  b.op("OnMinusLifeAnimComplete", &MinusLifeAnimComplete::OnMinusLifeAnimComplete);
}

}  // namespace ll
