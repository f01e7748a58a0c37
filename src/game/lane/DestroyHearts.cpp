// DestroyHearts — on hearts: a struck heart gives back one of the upper two lives; a missed one just goes.
#include "game/lane/DestroyHearts.h"

#include <string>

#include "game/flow/Lifes.h"

namespace ll {

void DestroyHearts::onCreate() {
  Hearts = find("UICanvas");
}

void DestroyHearts::onContact(Object other) {
  const std::string tag = other.tag();
  if (tag == "Wall" || tag == "Player") remove(object());
  if (tag != "Weapon") return;
  // The heart sound ignores the sound switch.
  find("HeartAudio").audio().play();
  remove(object());
  if (Lifes* lifes = Hearts.behaviour<Lifes>()) lifes->giveLifeBack();
}

void DestroyHearts::bind(Binder<DestroyHearts>& b) {
  b.state("Hearts", &DestroyHearts::Hearts);
}

}  // namespace ll
