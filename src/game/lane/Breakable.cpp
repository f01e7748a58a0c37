// Breakable — what logs and rocks share: breaking into a pieces template with a sound, and a lost life.
#include "game/lane/Breakable.h"

#include "game/SaveKeys.h"
#include "game/flow/Lifes.h"
#include "host/Prefs.h"

namespace ll {

const std::string Breakable::kWoodSound = "WoodDestroyAudio";
const std::string Breakable::kStoneSound = "StoneDestroyAudio";

void Breakable::breakWith(const std::string& sound, Vec3& pos) {
  pos = object().position();
  const std::optional<Pieces> pieces = piecesFor(object().tag());
  if (!pieces) return;
  if (prefs().getString(keys::kSound) != keys::kOff) find(sound).audio().play();
  // The removal waits for the end of the frame, so the object still stands where it broke.
  remove(object());
  spawn(pieces->parts, pos, pieces->rotation);
}

void Breakable::takeLife(Object hearts) {
  if (Lifes* lifes = hearts.behaviour<Lifes>()) lifes->loseLife();
}

}  // namespace ll
