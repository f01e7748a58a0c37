// CreateRocks — puts rocks into the lanes, a little more often with every rock.
#include "game/lane/CreateRocks.h"

#include <string>

namespace ll {

Object CreateRocks::pickTemplate() {
  if (rocks.empty()) return missingTemplate("rocks is empty");
  return rocks[static_cast<size_t>(rt().randomInt(0, static_cast<int>(rocks.size())))];
}

void CreateRocks::ownRamp() {
  if (min >= 3.0f) {
    min -= 0.01f;
    max -= 0.01f;
  }
}

// A pickup or a log touching the spawner object takes the whole spawner object, all five spawners with
// it, out of the scene; the scene keeps lane objects away from it.
void CreateRocks::onContact(Object other) {
  const std::string& tag = other.tag();
  for (const char* pickup : {"Heart", "Coin1", "Coin3", "Coin5", "x2Coin", "Wood1"})
    if (tag == pickup) {
      remove(object());
      return;
    }
}

void CreateRocks::bind(Binder<CreateRocks>& b) {
  bindCommon(b);
  b.field("rocks", &CreateRocks::rocks);
  b.state("i", own<CreateRocks>(&Spawner::i));
}

}  // namespace ll
