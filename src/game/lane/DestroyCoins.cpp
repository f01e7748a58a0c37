// DestroyCoins — on coins and x2 coins: gone with a chime when struck, silently when missed.
#include "game/lane/DestroyCoins.h"

#include <string>

#include "game/SaveKeys.h"
#include "host/Prefs.h"

namespace ll {

namespace {
const std::string kChime = "CoinDestroyAudio";  // named once: a literal would be copied at every coin
}

// The coins themselves are counted on the weapon's side of the same contact.
void DestroyCoins::onContact(Object other) {
  const std::string tag = other.tag();
  if (tag == "Wall" || tag == "Player") remove(object());
  if (tag == "Weapon") {
    if (prefs().getString(keys::kSound) != keys::kOff) find(kChime).audio().play();
    remove(object());
  }
}

void DestroyCoins::bind(Binder<DestroyCoins>&) {}

}  // namespace ll
