// Animation — advances animators: transitions on triggers, flags and clip ends; tracks; last-frame events.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/World.h"
#include "engine/scene/SceneData.h"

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
    const AnimatorController* controller;
    uint32_t firstState;  // index into states_
  };
  // What a frame reads of a state's clip and its tracks, copied together so that the frame's walk over
  // the animators stays in a few cache lines instead of following each clip's lists.
  struct State {
    const Clip* clip;  // none when the state names no clip
    float length;
    bool loop, event;
    // A transition out of it waits on a flag or on the clip's end, so transitions are looked at every
    // frame; otherwise only a pending trigger can fire one.
    bool watches;
    uint32_t firstTrack, trackCount;  // in tracks_
  };
  struct TrackTarget {
    ObjectId object;  // resolved from the track's path once per refresh; none when it names nothing
    TrackProperty property;
    // A track whose keys all hold one value samples to that value at any time: it is applied as is,
    // a rotation without turning degrees into a quaternion every frame.
    bool constant;
    uint32_t firstKey, keyCount;  // in keys_
    // The constant's value, or a rotation track's last sample (once `sampled`), with its quaternion.
    std::array<float, 3> value;
    Quat rotation;
    bool sampled = false;
    uint64_t placedAt = 0;  // a constant transform's target's move stamp when last found in place
  };

  bool animatorsChanged(const World& world) const;
  void refresh(const World& world, const SceneAssets& assets);
  void step(World& world, const Entry& entry, float dt, std::vector<AnimationEvent>& out);
  static bool inPlace(const Node& n, const TrackTarget& track);
  void applyTracks(World& world, const State& state, float time);
  static void applySampled(World& world, TrackTarget& track, const std::array<float, 3>& value);
  static void applyConstant(World& world, TrackTarget& track);

  // The cache points into the scene's assets, which stay as they are while its world lives (a new
  // scene starts a new Animation).
  uint64_t cachedVersion_ = ~0ull;
  uint64_t knownOrder_ = 0;
  std::vector<Entry> animators_;
  std::vector<State> states_;  // each state of each cached animator
  std::vector<TrackTarget> tracks_;
  std::vector<Keyframe> keys_;
};

}  // namespace ll
