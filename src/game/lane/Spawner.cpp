// Spawner — what the five spawners share: a timed routine that puts one copy into a free lane per step.
#include "game/lane/Spawner.h"

#include <string>

#include "game/player/Trigger1.h"
#include "game/player/Trigger2.h"
#include "game/player/Trigger3.h"

namespace ll {

namespace {

// A zone the scene did not equip reads as free.
template <class Zone, class Flag>
bool zoneFlag(Object zone, Flag Zone::*flag) {
  const Zone* behaviour = zone.behaviour<Zone>();
  return behaviour && behaviour->*flag;
}

}  // namespace

std::optional<float> Spawner::spawnStep() {
  if (!family_.flagsAfterFirstStep) readFlags();
  if (family_.quietFirstStep && !i) {
    i = true;
  } else {
    if (family_.flagsAfterFirstStep) readFlags();
    ownRamp();
    spawnInFreeLane();
  }
  return rt().randomFloat(min, max);
}

void Spawner::readFlags() {
  t1 = zoneFlag(trigger1, &Trigger1::t1);
  t2 = zoneFlag(trigger2, &Trigger2::t2);
  t3 = zoneFlag(trigger3, &Trigger3::t3);
}

void Spawner::spawnInFreeLane() {
  if (t1 && t2 && t3) return;
  const Object templ = pickTemplate();
  const float x = laneX();
  if (templ) spawn(templ, {x, family_.height, lanes::kSpawnZ}, family_.rotation);
}

// An occupied lane is never chosen. The rows are not symmetric: with only the right lane occupied the
// left lane is always chosen, never the middle one.
float Spawner::laneX() {
  if (!t1 && !t2 && !t3) return drawFrom(positions, 0, static_cast<int>(positions.size()));
  if (!t1 && !t2) return positions[0];
  if (!t1 && !t3) return drawFrom(positions2, 0, static_cast<int>(positions2.size()));
  if (!t1) return lanes::kSpawnX[0];
  if (!t2 && !t3) return drawFrom(positions, 1, 3);
  if (!t2) return lanes::kSpawnX[1];
  return lanes::kSpawnX[2];
}

float Spawner::drawFrom(const std::vector<float>& xs, int from, int to) {
  return xs[static_cast<size_t>(rt().randomInt(from, to))];
}

Object Spawner::missingTemplate(const char* what) {
  if (!warned_) log(kind()->name + ": " + what);
  warned_ = true;
  return {};
}

}  // namespace ll
