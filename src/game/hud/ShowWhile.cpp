// ShowWhile — keeps one object shown exactly while another is.
#include "game/hud/ShowWhile.h"

namespace ll {

void ShowWhile::onStart() {
  follow();
}

void ShowWhile::onFrame() {
  follow();
}

void ShowWhile::follow() const {
  const bool shown = Watched.activeInHierarchy() || (Also && Also.activeInHierarchy());
  if (Target.activeSelf() != shown) Target.setActive(shown);
}

void ShowWhile::bind(Binder<ShowWhile>& b) {
  b.field("Watched", &ShowWhile::Watched);
  b.field("Also", &ShowWhile::Also);
  b.field("Target", &ShowWhile::Target);
}

}  // namespace ll
