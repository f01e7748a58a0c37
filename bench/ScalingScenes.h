// ScalingScenes — the worlds ScalingBench measures, shared with the test that checks they do their work:
// lanes of moving objects at constant density, and crowded lanes full of overlapping pairs.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "BenchEngine.h"
#include "engine/Physics.h"
#include "engine/World.h"

namespace ll::bench {

// The behaviour kinds the lanes' scene names; registering twice is harmless.
void registerScalingKinds();

// A world of `objects` lane objects in three lanes, oldest (nearest the end) first, each travelling down
// its lane every physics step, over a floor and one trigger zone across the lanes every 60 units.
struct Lanes {
  explicit Lanes(int objects);
  void spawn(float z, int lane);
  // Objects past the near end go, and as many come in at the far end, as a spawner keeps a lane full.
  int churn();

  BenchEngine bench;
  float length;
  ObjectId templ;
  std::deque<ObjectId> live;
};

// Lanes packed so tight that each box overlaps its neighbours, half of them overtaking the other half, so
// pairs begin and end every step. A box that passes the near end goes back to the far end, or, with
// `replace`, is removed and a new one takes its place there, so pairs with newcomers begin too.
struct CrowdedLanes {
  CrowdedLanes(int objects, bool replacing);
  ObjectId add(int i, float z);
  void step();

  World world;
  Physics physics;
  std::vector<ObjectId> boxes;
  std::vector<ContactEvent> events;
  float length;
  bool replace;
};

}  // namespace ll::bench
