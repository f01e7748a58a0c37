// Breakable — what logs and rocks share: breaking into a pieces template with a sound, and a lost life.
#pragma once
#include <optional>
#include <string>

#include "host/Behaviour.h"

namespace ll {

class Breakable : public Behaviour {
 protected:
  struct Pieces {
    Object parts;  // the broken-parts template
    Vec3 rotation;
  };
  // The pieces for the own tag, or nothing for a tag the object kind does not know.
  virtual std::optional<Pieces> piecesFor(const std::string& ownTag) const = 0;

  // Records the own position in `pos`, then, for a known own tag: the sound (when the sound switch
  // allows it), the own removal and the pieces at `pos`. An unknown tag does nothing more.
  void breakWith(const std::string& sound, Vec3& pos);
  // The sounds' object names, built once: a name this long would cost an allocation at every break.
  static const std::string kWoodSound, kStoneSound;
  // One life, by the life-loss rule, from the Lifes on `hearts`.
  static void takeLife(Object hearts);
};

}  // namespace ll
