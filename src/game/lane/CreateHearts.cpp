// CreateHearts — puts hearts into the lanes now and then.
#include "game/lane/CreateHearts.h"

namespace ll {

Object CreateHearts::pickTemplate() {
  return heart;
}

void CreateHearts::bind(Binder<CreateHearts>& b) {
  bindCommon(b);
  b.field("heart", &CreateHearts::heart);
  b.state("i", own<CreateHearts>(&Spawner::i));
}

}  // namespace ll
