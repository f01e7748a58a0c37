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
  // Whether the animator's controller declares the trigger or flag; the host ignores any other name.
  static bool declaresTrigger(const AnimatorData& animator, const SceneAssets& assets,
                              const std::string& name);
  static bool declaresFlag(const AnimatorData& animator, const SceneAssets& assets, const std::string& name);

 private:
  struct Entry {
    ObjectId object;
    uint32_t firstState;  // index into stateTracks_
  };

  bool animatorsChanged(const World& world) const;
  void refresh(const World& world, const SceneAssets& assets);
  void step(World& world, const SceneAssets& assets, const Entry& entry, float dt,
            std::vector<AnimationEvent>& out) const;
  void applyTracks(World& world, const Entry& entry, const AnimatorData& animator, const Clip& clip) const;

  uint64_t cachedVersion_ = ~0ull;
  uint64_t knownOrder_ = 0;
  std::vector<Entry> animators_;
  // For each state of each cached animator, where its clip's track targets begin in targets_.
  std::vector<uint32_t> stateTracks_;
  // Each track's object, resolved from its path once per refresh; none when the path names nothing.
  std::vector<ObjectId> targets_;
};

}  // namespace ll
