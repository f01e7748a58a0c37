// Animation — advances animators: transitions on triggers, flags and clip ends; tracks; last-frame events.
#pragma once
#include <string>
#include <vector>

#include "engine/SceneData.h"
#include "engine/World.h"

namespace ll {

struct AnimationEvent {
  ObjectId animatorObject;  // whose clip ended
  OpBinding call;           // target none = the animator's own object
};

class Animation {
 public:
  // Back to the entry state at time 0, pending triggers cleared (an object shown again restarts).
  static void reset(AnimatorData& animator, const SceneAssets& assets);
  // Advances every active animator by dt × its speed, applies its tracks and appends the events of
  // clips whose last frame was reached during this advance. dt 0 changes nothing.
  void advance(World& world, const SceneAssets& assets, float dt, std::vector<AnimationEvent>& out);
  // The current state's clip name.
  static const std::string& stateName(const AnimatorData& animator, const SceneAssets& assets);

 private:
  uint64_t cachedVersion_ = ~0ull;
  std::vector<ObjectId> animators_;
};

}  // namespace ll
