// Animation — advances animators: transitions on triggers, flags and clip ends; tracks; last-frame events.
#include "engine/Animation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace ll {

namespace {

// stateName() returns a reference, so its empty result needs a string that outlives the call.
const std::string kEmpty;

// Summed frame times drift below a clip's length; within this much the clip has ended, so its event
// comes on the frame a designer expects rather than one later.
constexpr float kEndSlack = 1e-4f;

// An index outside the controllers, negative ones included, means no controller, and callers take
// null as nothing to animate.
const AnimatorController* controllerOf(const AnimatorData& animator, const SceneAssets& assets) {
  if (animator.controller < 0 || static_cast<size_t>(animator.controller) >= assets.controllers.size())
    return nullptr;
  return &assets.controllers[static_cast<size_t>(animator.controller)];
}

bool validState(const AnimatorController& controller, int state) {
  return state >= 0 && static_cast<size_t>(state) < controller.stateClips.size();
}

// Null covers both a state out of range and a state whose clip index is. The pointer goes into
// assets, so it is good only while the clips stay where they are.
const Clip* clipOf(const AnimatorController& controller, int state, const SceneAssets& assets) {
  if (!validState(controller, state)) return nullptr;
  int clip = controller.stateClips[static_cast<size_t>(state)];
  if (clip < 0 || static_cast<size_t>(clip) >= assets.clips.size()) return nullptr;
  return &assets.clips[static_cast<size_t>(clip)];
}

// Clearing eventRaised along with the time lets the clip's event come again each time its state is
// entered.
void enter(AnimatorData& animator, int state) {
  animator.state = state;
  animator.time = 0;
  animator.eventRaised = false;
}

bool endedAt(float time, float length, bool loop) {
  return !loop && time >= length - kEndSlack;
}

bool ended(const AnimatorData& animator, const Clip* clip) {
  return clip && endedAt(animator.time, clip->length, clip->loop);
}

// One kind of condition decides: a trigger if named, else a flag, else the end of the clip, so a
// transition with a trigger ignores its flag and onEnd. Triggers are tested before the same-state
// check, which lets a trigger restart the state it is in.
bool conditionHolds(const AnimatorData& animator, const Transition& t, const Clip* clip) {
  if (!t.trigger.empty()) {
    const auto& pending = animator.pendingTriggers;
    return std::find(pending.begin(), pending.end(), t.trigger) != pending.end();
  }
  // A held flag or a finished clip would otherwise restart its own state every frame.
  if (t.to == animator.state) return false;
  if (!t.flag.empty()) {
    auto it = animator.flags.find(t.flag);
    // A flag that was never set counts as false, so a transition waiting for false holds from the
    // start.
    return (it != animator.flags.end() && it->second) == t.flagValue;
  }
  return t.onEnd && ended(animator, clip);
}

// At most one transition a frame, so two states whose conditions both hold cannot loop within it.
void fireTransition(AnimatorData& animator, const AnimatorController& controller, const Clip* clip) {
  // The first transition that holds wins, so their order in the controller is their priority. A
  // from of -1 matches any state.
  for (const Transition& t : controller.transitions) {
    if ((t.from != -1 && t.from != animator.state) || !validState(controller, t.to)) continue;
    if (!conditionHolds(animator, t, clip)) continue;
    if (!t.trigger.empty()) {
      auto& pending = animator.pendingTriggers;
      // Uses up one entry, so a trigger queued twice can fire again on a later frame.
      // conditionHolds has just found the name, so find() can't return end() here.
      pending.erase(std::find(pending.begin(), pending.end(), t.trigger));
    }
    enter(animator, t.to);
    return;
  }
}

// The remainder of time / length, as std::fmod gives it. A frame moves a looping clip on by less than its
// length, so the time is short of twice the length and one exact subtraction is the whole remainder.
float wrap(float time, float length) {
  if (time >= 0 && time < length) return time;
  if (time >= length && time < 2 * length) return time - length;
  return std::fmod(time, length);
}

// Moves the clip's time on; true when this advance reached the last frame of a non-looping clip.
bool advanceTime(AnimatorData& animator, float length, bool loop, float delta) {
  animator.time += delta;
  if (loop) {
    animator.time = length > 0 ? wrap(animator.time, length) : 0.0f;
    return false;
  }
  if (!endedAt(animator.time, length, loop)) return false;
  animator.time = std::max(length, 0.0f);
  if (animator.eventRaised) return false;
  animator.eventRaised = true;
  return true;
}

// Walks down from root one name at a time and takes the first child with that name. An empty path
// is root itself; a missing name leaves current empty, which ends the walk and is the result.
ObjectId resolve(const World& world, ObjectId root, std::string_view path) {
  ObjectId current = root;
  while (!path.empty() && !current.none()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    ObjectId next;
    for (ObjectId child : world.node(current).children)
      if (world.node(child).name == name) {
        next = child;
        break;
      }
    current = next;
  }
  return current;
}

std::array<float, 3> sample(const Keyframe* keys, size_t count, float time) {
  if (time <= keys[0].time) return keys[0].value;
  for (size_t i = 1; i < count; ++i) {
    const Keyframe& b = keys[i];
    if (time >= b.time) continue;
    const Keyframe& a = keys[i - 1];
    float span = b.time - a.time;
    float f = span > 0 ? (time - a.time) / span : 1.0f;
    std::array<float, 3> out{};
    for (size_t k = 0; k < out.size(); ++k) out[k] = a.value[k] + (b.value[k] - a.value[k]) * f;
    return out;
  }
  return keys[count - 1].value;
}

// Every key holds the same finite value, and none a negative zero (which interpolation would turn
// into a positive one): then sample() gives that value bit for bit, whatever the time.
bool holdsOneValue(const std::vector<Keyframe>& keys) {
  for (const Keyframe& key : keys)
    for (size_t k = 0; k < key.value.size(); ++k) {
      const float v = key.value[k];
      if (!std::isfinite(v) || (v == 0 && std::signbit(v)) || v != keys.front().value[k]) return false;
    }
  return true;
}

void applyValue(World& world, ObjectId id, TrackProperty property, const std::array<float, 3>& v) {
  const Vec3 vec{v[0], v[1], v[2]};
  Node& n = world.node(id);
  switch (property) {
    case TrackProperty::Position:
      world.setLocalPosition(id, vec);
      break;
    case TrackProperty::Rotation:
      world.setLocalRotation(id, Quat::euler(vec));
      break;
    case TrackProperty::Scale:
      world.setLocalScale(id, vec);
      break;
    case TrackProperty::Alpha:
      if (n.image) n.image->alpha = v[0];
      if (n.text) n.text->alpha = v[0];
      break;
    case TrackProperty::Scroll:
      if (n.mesh) n.mesh->scroll = v[0];
      break;
  }
}

// A transition that fires without a trigger and may leave `state`.
bool watches(const AnimatorController& controller, int state) {
  return std::any_of(controller.transitions.begin(), controller.transitions.end(), [&](const Transition& t) {
    return (t.from == -1 || t.from == state) && t.trigger.empty() && (!t.flag.empty() || t.onEnd);
  });
}

template <typename T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// list selects which of the controller's name lists to search, so triggers and flags share this
// lookup.
bool declares(const AnimatorData& animator, const SceneAssets& assets, const std::string& name,
              std::vector<std::string> AnimatorController::*list) {
  const AnimatorController* controller = controllerOf(animator, assets);
  if (!controller) return false;
  const auto& names = controller->*list;
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Goes back to the entry state and drops waiting triggers, but leaves flags and speed as they are.
void Animation::reset(AnimatorData& animator, const SceneAssets& assets) {
  const AnimatorController* controller = controllerOf(animator, assets);
  enter(animator, controller ? controller->entry : 0);
  animator.pendingTriggers.clear();
}

const std::string& Animation::stateName(const AnimatorData& animator, const SceneAssets& assets) {
  const AnimatorController* controller = controllerOf(animator, assets);
  const Clip* clip = controller ? clipOf(*controller, animator.state, assets) : nullptr;
  return clip ? clip->name : kEmpty;
}

bool Animation::declaresTrigger(const AnimatorData& animator, const SceneAssets& assets,
                                const std::string& name) {
  return declares(animator, assets, name, &AnimatorController::triggers);
}

bool Animation::declaresFlag(const AnimatorData& animator, const SceneAssets& assets,
                             const std::string& name) {
  return declares(animator, assets, name, &AnimatorController::flags);
}

// Inlined into advance's loop over the animators: the call itself cost a sixth of a step.
[[gnu::always_inline]] inline void Animation::step(World& world, const Entry& entry, float dt,
                                                   std::vector<AnimationEvent>& out) {
  AnimatorData& animator = *world.node(entry.object).animator;
  const AnimatorController& controller = *entry.controller;
  if (!validState(controller, animator.state)) return;
  const State& from = states_[entry.firstState + static_cast<uint32_t>(animator.state)];
  if (from.watches || !animator.pendingTriggers.empty()) fireTransition(animator, controller, from.clip);
  const State& state = states_[entry.firstState + static_cast<uint32_t>(animator.state)];
  if (!state.clip) return;
  if (advanceTime(animator, state.length, state.loop, dt * std::max(animator.speed, 0.0f)) && state.event)
    out.push_back({entry.object, state.clip->event.call});
  applyTracks(world, state, animator.time);
}

void Animation::advance(World& world, const SceneAssets& assets, float dt, std::vector<AnimationEvent>& out) {
  if (dt <= 0) return;
  if (cachedVersion_ != world.version() && animatorsChanged(world)) refresh(world, assets);
  cachedVersion_ = world.version();
  knownOrder_ = world.lastOrder();
  for (const Entry& entry : animators_) {
    const Node& n = world.node(entry.object);
    if (n.activeInHierarchy && !n.isTemplate && !n.removing && n.animator) step(world, entry, dt, out);
  }
}

// Most changes of the world are lane objects and pieces coming and going, none of them animated: the
// cached lists are rebuilt only when an animated object arrives or leaves.
bool Animation::animatorsChanged(const World& world) const {
  for (const Entry& entry : animators_)
    if (!world.alive(entry.object)) return true;
  bool arrived = false;
  world.forEachCreatedAfter(knownOrder_, [&](ObjectId id) { arrived = arrived || world.node(id).animator; });
  return arrived;
}

void Animation::refresh(const World& world, const SceneAssets& assets) {
  cachedVersion_ = world.version();
  animators_.clear();
  states_.clear();
  tracks_.clear();
  keys_.clear();
  world.forEachInOrder([&](ObjectId id) {
    const Node& n = world.node(id);
    if (!n.animator || n.isTemplate) return;
    const AnimatorController* controller = controllerOf(*n.animator, assets);
    if (!controller) return;
    animators_.push_back({id, controller, static_cast<uint32_t>(states_.size())});
    for (size_t state = 0; state < controller->stateClips.size(); ++state) {
      const Clip* clip = clipOf(*controller, static_cast<int>(state), assets);
      states_.push_back({clip, clip ? clip->length : 0, clip && clip->loop, clip && clip->event.present,
                         watches(*controller, static_cast<int>(state)), static_cast<uint32_t>(tracks_.size()),
                         clip ? static_cast<uint32_t>(clip->tracks.size()) : 0});
      if (!clip) continue;
      for (const Track& track : clip->tracks) {
        TrackTarget target{track.keys.empty() ? ObjectId{} : resolve(world, id, track.path),
                           track.property,
                           false,
                           static_cast<uint32_t>(keys_.size()),
                           static_cast<uint32_t>(track.keys.size()),
                           {},
                           {},
                           false,
                           0};
        keys_.insert(keys_.end(), track.keys.begin(), track.keys.end());
        if (!target.object.none() && holdsOneValue(track.keys)) {
          target.constant = true;
          target.value = track.keys.front().value;
          target.rotation = Quat::euler({target.value[0], target.value[1], target.value[2]});
        }
        tracks_.push_back(target);
      }
    }
  });
}

// A constant transform track finds its value in place on most frames; writing it again would only
// mark the object as moved.
bool Animation::inPlace(const Node& n, const TrackTarget& track) {
  const Vec3 vec{track.value[0], track.value[1], track.value[2]};
  switch (track.property) {
    case TrackProperty::Position:
      return sameBits(n.position(), vec);
    case TrackProperty::Rotation:
      return sameBits(n.rotation(), track.rotation);
    case TrackProperty::Scale:
      return sameBits(n.scale(), vec);
    default:
      return false;
  }
}

void Animation::applyTracks(World& world, const State& state, float time) {
  const uint32_t end = state.firstTrack + state.trackCount;
  for (uint32_t i = state.firstTrack; i < end; ++i) {
    TrackTarget& track = tracks_[i];
    if (track.object.none()) continue;
    if (track.constant)
      applyConstant(world, track);
    else
      applySampled(world, track, sample(&keys_[track.firstKey], track.keyCount, time));
  }
}

// A constant transform track looks at the object again only when its move stamp says that something
// moved it since the track last found its value in place.
void Animation::applyConstant(World& world, TrackTarget& track) {
  const Node& n = world.node(track.object);
  if (n.moved == track.placedAt) return;
  if (!inPlace(n, track)) {
    if (track.property == TrackProperty::Rotation)
      world.setLocalRotation(track.object, track.rotation);
    else
      applyValue(world, track.object, track.property, track.value);
  }
  const bool transform = track.property == TrackProperty::Position ||
                         track.property == TrackProperty::Rotation || track.property == TrackProperty::Scale;
  if (transform) track.placedAt = n.moved;
}

// A sampled transform that is already in place (a clip held at its last frame, a still stretch between
// two keys) is not written again, which would only mark the object as moved. A rotation track keeps
// its last sample and that sample's quaternion, so the same angles are not turned into one again.
void Animation::applySampled(World& world, TrackTarget& track, const std::array<float, 3>& v) {
  const Node& n = world.node(track.object);
  const Vec3 vec{v[0], v[1], v[2]};
  switch (track.property) {
    case TrackProperty::Position:
      if (!sameBits(n.position(), vec)) world.setLocalPosition(track.object, vec);
      return;
    case TrackProperty::Scale:
      if (!sameBits(n.scale(), vec)) world.setLocalScale(track.object, vec);
      return;
    case TrackProperty::Rotation:
      if (!track.sampled || !sameBits(track.value, v)) {
        track.value = v;
        track.rotation = Quat::euler(vec);
        track.sampled = true;
      }
      if (!sameBits(n.rotation(), track.rotation)) world.setLocalRotation(track.object, track.rotation);
      return;
    default:
      applyValue(world, track.object, track.property, v);
  }
}

}  // namespace ll
