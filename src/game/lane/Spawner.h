// Spawner — what the five spawners share: a timed routine that puts one copy into a free lane per step.
#pragma once
#include <optional>
#include <vector>

#include "game/Lanes.h"
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class Spawner : public Behaviour {
 public:
  float min, max;  // seconds; each wait is drawn between them, afresh at every wait
  // The lanes' x at the spawn line, and the two outer lanes.
  std::vector<float> positions{lanes::kSpawnX[0], lanes::kSpawnX[1], lanes::kSpawnX[2]};
  std::vector<float> positions2{lanes::kSpawnX[0], lanes::kSpawnX[2]};
  Object trigger1, trigger2, trigger3;      // the lane zones, left to right
  bool t1 = false, t2 = false, t3 = false;  // the zones' flags at the latest step
  bool i = false;                           // set once the first step has passed

 protected:
  struct Family {
    float height;
    Vec3 rotation;
    bool quietFirstStep;       // the first step spawns nothing (every spawner but the logs')
    bool flagsAfterFirstStep;  // reads the zones only after the first-step test (the rocks')
  };
  Spawner(float minWait, float maxWait, Family family) : min(minWait), max(maxWait), family_(family) {}

  // One pass of the routine; returns the wait before the next one.
  std::optional<float> spawnStep();
  // The template of this spawn, drawn before the lane; none when the scene gave too few.
  virtual Object pickTemplate() = 0;
  // Shortens the spawner's own intervals at each step; only the rocks' spawner does.
  virtual void ownRamp() {}
  Object missingTemplate(const char* what);

  template <class T, class M>
  static M T::*own(M Spawner::*member) {
    return member;
  }
  template <class T>
  static void bindCommon(Binder<T>& b) {
    b.state("min", own<T>(&Spawner::min));
    b.state("max", own<T>(&Spawner::max));
    b.state("positions", own<T>(&Spawner::positions));
    b.state("positions2", own<T>(&Spawner::positions2));
    b.field("trigger1", own<T>(&Spawner::trigger1));
    b.field("trigger2", own<T>(&Spawner::trigger2));
    b.field("trigger3", own<T>(&Spawner::trigger3));
    b.state("t1", own<T>(&Spawner::t1));
    b.state("t2", own<T>(&Spawner::t2));
    b.state("t3", own<T>(&Spawner::t3));
  }

 private:
  void readFlags();
  void spawnInFreeLane();
  // The x of the new object for the stored flags, drawing where the lane decision leaves a choice.
  float laneX();
  float drawFrom(const std::vector<float>& xs, int from, int to);

  Family family_;
  bool warned_ = false;
};

}  // namespace ll
