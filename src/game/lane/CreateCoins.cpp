// CreateCoins — puts coins into the lanes, drawn from the first two coin templates.
#include "game/lane/CreateCoins.h"

namespace ll {

Object CreateCoins::pickTemplate() {
  const size_t k = static_cast<size_t>(rt().randomInt(0, 2));
  return k < coins.size() ? coins[k] : missingTemplate("coins needs two templates");
}

void CreateCoins::bind(Binder<CreateCoins>& b) {
  bindCommon(b);
  b.field("coins", &CreateCoins::coins);
  b.state("i", own<CreateCoins>(&Spawner::i));
}

}  // namespace ll
