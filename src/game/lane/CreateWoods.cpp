// CreateWoods — puts logs into the lanes, the first one at the moment the game starts.
#include "game/lane/CreateWoods.h"

namespace ll {

Object CreateWoods::pickTemplate() {
  return woods.empty() ? missingTemplate("woods is empty") : woods[0];
}

void CreateWoods::bind(Binder<CreateWoods>& b) {
  bindCommon(b);
  b.field("woods", &CreateWoods::woods);
}

}  // namespace ll
