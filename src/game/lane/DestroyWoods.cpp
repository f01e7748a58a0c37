// DestroyWoods — on logs: struck logs break for free; a log that gets past the weapon costs a life.
#include "game/lane/DestroyWoods.h"

namespace ll {

void DestroyWoods::onCreate() {
  Hearts = find("UICanvas");
}

void DestroyWoods::onContact(Object other) {
  const std::string tag = other.tag();
  if (tag == "Weapon") breakWith(kWoodSound, pos);
  if (tag == "Floor" || tag == "Player") {
    remove(object());
    takeLife(Hearts);
  }
  // A log that reaches the character has already cost its life above; it still breaks where it hit.
  if (tag == "Player") breakWith(kStoneSound, pos);
}

std::optional<Breakable::Pieces> DestroyWoods::piecesFor(const std::string& ownTag) const {
  if (ownTag == "Wood1") return Pieces{wood1parts, {90, 180, 0}};
  if (ownTag == "Wood2") return Pieces{wood2parts, {90, 0, 0}};
  if (ownTag == "Wood3") return Pieces{wood3parts, {90, 0, 0}};
  return std::nullopt;
}

void DestroyWoods::bind(Binder<DestroyWoods>& b) {
  b.state("Hearts", &DestroyWoods::Hearts);
  b.field("wood1parts", &DestroyWoods::wood1parts);
  b.field("wood2parts", &DestroyWoods::wood2parts);
  b.field("wood3parts", &DestroyWoods::wood3parts);
  b.state("pos", &DestroyWoods::pos);
}

}  // namespace ll
