// DestroyRocks — on rocks: a rock struck or reached costs a life and breaks; at the wall it just goes.
#include "game/lane/DestroyRocks.h"

namespace ll {

void DestroyRocks::onContact(Object other) {
  if (i == 0) {
    Hearts = find("UICanvas");
    i = 1;
  }
  const std::string tag = other.tag();
  if (tag == "Wall") remove(object());
  if (tag == "Player" || tag == "Weapon") {
    breakWith(kStoneSound, pos);
    // Costs the life even for a rock kind that has no pieces.
    takeLife(Hearts);
  }
}

std::optional<Breakable::Pieces> DestroyRocks::piecesFor(const std::string& ownTag) const {
  if (ownTag == "Rock1") return Pieces{rock1parts, {0, 0, 0}};
  if (ownTag == "Rock2") return Pieces{rock2parts, {90, 0, 0}};
  if (ownTag == "Rock3") return Pieces{rock3parts, {90, 0, 0}};
  return std::nullopt;
}

void DestroyRocks::bind(Binder<DestroyRocks>& b) {
  b.state("Hearts", &DestroyRocks::Hearts);
  b.field("rock1parts", &DestroyRocks::rock1parts);
  b.field("rock2parts", &DestroyRocks::rock2parts);
  b.field("rock3parts", &DestroyRocks::rock3parts);
  b.state("pos", &DestroyRocks::pos);
  b.state("i", &DestroyRocks::i);
}

}  // namespace ll
