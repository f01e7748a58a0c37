// ComponentReader — reads the plain data of components and assets from scene-file values, strictly.
#include "engine/scene/ComponentReader.h"

#include <algorithm>
#include <string_view>

#include "host/Registry.h"

namespace ll {

namespace {

std::string item(const std::string& list, size_t index) {
  return list + "[" + std::to_string(index) + "]";
}

bool listed(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// "", or names joined by "/": tracks only reach down from the animator's object.
bool pathBelow(const std::string& path) {
  if (path.empty()) return true;
  for (const std::string& part : ReferenceResolver::splitPath(path))
    if (part.empty() || part == "." || part == "..") return false;
  return true;
}

}  // namespace

void ComponentReader::queue(const std::string& label, ObjectId from, const std::string& ref,
                            const BehaviourKind* behaviour, std::function<void(ObjectId)> apply) {
  PendingReference p = PendingReference::at(reader_, label, from, ref, std::move(apply));
  p.behaviour = behaviour;
  pending_.push_back(std::move(p));
}

// ---- assets

void ComponentReader::material(const std::string& name, const Json& value) {
  Material& out = assets_.materials[name];
  if (!reader_.keys(value, "", {"color", "shininess", "pattern", "unlit"})) return;
  reader_.get(value, "color", "", out.color);
  reader_.getNonNegative(value, "shininess", "", out.shininess);
  std::string_view pattern;
  if (reader_.choice<std::string_view>(
          value, "pattern", "",
          {{"", ""}, {"wood", "wood"}, {"stone", "stone"}, {"stripes", "stripes"}, {"belt", "belt"}},
          pattern))
    out.pattern = pattern;
  reader_.get(value, "unlit", "", out.unlit);
}

void ComponentReader::sound(const std::string& name, const Json& value) {
  SoundRecipe& out = assets_.sounds[name];
  if (!reader_.keys(value, "", {"voices"})) return;
  auto voices = value.find("voices");
  if (voices == value.end() || !voices->is_array() || voices->empty()) {
    reader_.fail("voices: expects a list of at least one voice");
    return;
  }
  for (size_t i = 0; i < voices->size(); ++i) {
    const Json& v = (*voices)[i];
    std::string prefix = item("voices", i) + ".";
    if (!reader_.keys(v, item("voices", i),
                      {"wave", "freq", "freqEnd", "start", "length", "attack", "release", "gain"}))
      continue;
    SoundVoice voice;
    std::string_view wave;
    if (reader_.choice<std::string_view>(v, "wave", prefix,
                                         {{"sine", "sine"},
                                          {"square", "square"},
                                          {"triangle", "triangle"},
                                          {"saw", "saw"},
                                          {"noise", "noise"}},
                                         wave))
      voice.wave = wave;
    for (auto [key, field] : {std::pair{"freq", &voice.freq},
                              {"freqEnd", &voice.freqEnd},
                              {"start", &voice.start},
                              {"length", &voice.length},
                              {"attack", &voice.attack},
                              {"release", &voice.release},
                              {"gain", &voice.gain}})
      reader_.getNonNegative(v, key, prefix, *field);
    out.length = std::max(out.length, voice.start + voice.length);
    out.voices.push_back(voice);
  }
}

bool ComponentReader::track(const Json& value, const std::string& label, Track& out) {
  if (!reader_.keys(value, label, {"path", "property", "keys"})) return false;
  std::string prefix = label + ".";
  if (reader_.get(value, "path", prefix, out.path) && !pathBelow(out.path))
    reader_.fail(prefix + "path: " + SceneValueReader::quoted(out.path) +
                 " is not a path of names below the object");
  if (!value.contains("property")) reader_.fail(prefix + "property: is required");
  reader_.choice<TrackProperty>(value, "property", prefix,
                                {{"position", TrackProperty::Position},
                                 {"rotation", TrackProperty::Rotation},
                                 {"scale", TrackProperty::Scale},
                                 {"alpha", TrackProperty::Alpha},
                                 {"scroll", TrackProperty::Scroll}},
                                out.property);
  bool single = out.property == TrackProperty::Alpha || out.property == TrackProperty::Scroll;
  auto keys = value.find("keys");
  if (keys == value.end() || !keys->is_array() || keys->empty()) {
    reader_.fail(prefix + "keys: expects a list of at least one key");
    return false;
  }
  for (size_t i = 0; i < keys->size(); ++i) {
    std::string keyLabel = prefix + item("keys", i);
    std::vector<float> numbers;
    if (!reader_.read((*keys)[i], keyLabel, numbers)) continue;
    if (numbers.size() != (single ? 2u : 4u)) {
      reader_.fail(keyLabel + ": expects " + (single ? "[t,v]" : "[t,x,y,z]") + ", got " +
                   SceneValueReader::describe((*keys)[i]));
      continue;
    }
    Keyframe key;
    key.time = numbers[0];
    std::copy(numbers.begin() + 1, numbers.end(), key.value.begin());
    if (key.time < 0 || (!out.keys.empty() && key.time < out.keys.back().time))
      reader_.fail(keyLabel + ": times must start at 0 or later and never go back");
    out.keys.push_back(key);
  }
  return true;
}

void ComponentReader::clip(const std::string& name, const Json& value) {
  clips_[name] = static_cast<int>(assets_.clips.size());
  assets_.clips.emplace_back();
  Clip& out = assets_.clips.back();
  out.name = name;
  if (!reader_.keys(value, "", {"length", "loop", "tracks", "event"})) return;
  if (reader_.get(value, "length", "", out.length) && out.length <= 0)
    reader_.fail("length: must be more than 0, got " + value.at("length").dump());
  reader_.get(value, "loop", "", out.loop);
  if (auto tracks = value.find("tracks"); tracks != value.end() && reader_.isList(*tracks, "tracks"))
    for (size_t i = 0; i < tracks->size(); ++i) {
      Track t;
      if (track((*tracks)[i], item("tracks", i), t)) out.tracks.push_back(std::move(t));
    }
  auto event = value.find("event");
  if (event == value.end()) return;
  std::optional<std::string> target;
  out.event.present = reader_.binding(*event, "event", registry_, out.event.call, target);
  if (!target) {
    ownTargetEvents_.push_back(static_cast<int>(assets_.clips.size() - 1));
    return;
  }
  // Clips are shared by every animator that plays them, so a target is fixed: an id or a root path.
  size_t index = assets_.clips.size() - 1;
  queue("event.target", {}, *target, out.event.call.kind,
        [&clips = assets_.clips, index](ObjectId t) { clips[index].event.call.target = t; });
}

int ComponentReader::stateIndex(const Json& value, const std::string& key, const std::string& prefix,
                                const std::unordered_map<std::string, int>& states, bool allowAny) {
  std::string name;
  if (!reader_.getRequired(value, key, prefix, name)) return 0;
  if (allowAny && name == "any") return -1;
  auto it = states.find(name);
  if (it != states.end()) return it->second;
  reader_.fail(prefix + key + ": unknown state " + SceneValueReader::quoted(name));
  return 0;
}

void ComponentReader::transition(const Json& value, const std::string& label,
                                 const AnimatorController& controller,
                                 const std::unordered_map<std::string, int>& states, Transition& out) {
  if (!reader_.keys(value, label, {"from", "to", "trigger", "flag", "value", "onEnd"})) return;
  std::string prefix = label + ".";
  out.from = stateIndex(value, "from", prefix, states, true);
  out.to = stateIndex(value, "to", prefix, states, false);
  bool hasTrigger = reader_.get(value, "trigger", prefix, out.trigger);
  bool hasFlag = reader_.get(value, "flag", prefix, out.flag);
  reader_.get(value, "onEnd", prefix, out.onEnd);
  if (hasTrigger && !listed(controller.triggers, out.trigger))
    reader_.fail(prefix + "trigger: " + SceneValueReader::quoted(out.trigger) +
                 " is not one of the declared triggers");
  if (hasFlag && !listed(controller.flags, out.flag))
    reader_.fail(prefix + "flag: " + SceneValueReader::quoted(out.flag) +
                 " is not one of the declared flags");
  if (value.contains("value") && !value.contains("flag")) reader_.fail(prefix + "value: goes with a flag");
  reader_.get(value, "value", prefix, out.flagValue);
  int conditions = int(value.contains("trigger")) + int(value.contains("flag")) + int(out.onEnd);
  if (conditions != 1) reader_.fail(label + ": names one of trigger, flag or onEnd:true");
}

void ComponentReader::controller(const std::string& name, const Json& value) {
  controllers_[name] = static_cast<int>(assets_.controllers.size());
  assets_.controllers.emplace_back();
  AnimatorController& out = assets_.controllers.back();
  out.name = name;
  if (!reader_.keys(value, "", {"entry", "triggers", "flags", "states", "transitions"})) return;
  reader_.get(value, "triggers", "", out.triggers);
  reader_.get(value, "flags", "", out.flags);
  std::unordered_map<std::string, int> states;
  auto list = value.find("states");
  if (list == value.end() || !list->is_object() || list->empty()) {
    reader_.fail("states: expects an object of at least one state name and its clip");
    return;
  }
  for (const auto& [state, clipName] : list->items()) {
    std::string label = "states." + state, clip;
    if (state == "any") reader_.fail(label + ": \"any\" stands for every state and cannot name one");
    if (!reader_.read(clipName, label, clip)) continue;
    auto found = clips_.find(clip);
    if (found == clips_.end()) reader_.fail(label + ": unknown clip " + SceneValueReader::quoted(clip));
    states[state] = static_cast<int>(out.stateNames.size());
    out.stateNames.push_back(state);
    out.stateClips.push_back(found == clips_.end() ? -1 : found->second);
  }
  if (value.contains("entry")) out.entry = stateIndex(value, "entry", "", states, false);
  auto transitions = value.find("transitions");
  if (transitions == value.end() || !reader_.isList(*transitions, "transitions")) return;
  for (size_t i = 0; i < transitions->size(); ++i) {
    Transition t;
    transition((*transitions)[i], item("transitions", i), out, states, t);
    out.transitions.push_back(t);
  }
}

void ComponentReader::light(const Json& value) {
  LightData& out = assets_.light;
  if (!reader_.keys(value, "", {"direction", "color", "ambient"})) return;
  reader_.get(value, "direction", "", out.direction);
  reader_.get(value, "color", "", out.color);
  reader_.getNonNegative(value, "ambient", "", out.ambient);
}

// ---- components

void ComponentReader::read(const Json& value, BoxCollider& out) {
  if (!reader_.keys(value, "collider", {"center", "size", "trigger"})) return;
  reader_.get(value, "center", "collider.", out.center);
  reader_.get(value, "size", "collider.", out.size);
  reader_.get(value, "trigger", "collider.", out.trigger);
}

void ComponentReader::read(const Json& value, RigidBodyData& out) {
  if (!reader_.keys(value, "body", {"mass", "gravity", "velocity"})) return;
  if (reader_.get(value, "mass", "body.", out.mass) && out.mass <= 0)
    reader_.fail("body.mass: must be more than 0, got " + value.at("mass").dump());
  reader_.get(value, "gravity", "body.", out.gravity);
  reader_.get(value, "velocity", "body.", out.velocity);
}

void ComponentReader::read(const Json& value, MeshData& out) {
  if (!reader_.keys(value, "mesh", {"shape", "material", "size", "center", "rotation", "scroll"})) return;
  reader_.choice<Shape>(value, "shape", "mesh.",
                        {{"box", Shape::Box},
                         {"cylinder", Shape::Cylinder},
                         {"sphere", Shape::Sphere},
                         {"cone", Shape::Cone},
                         {"capsule", Shape::Capsule},
                         {"torus", Shape::Torus},
                         {"plane", Shape::Plane},
                         {"rock", Shape::Rock}},
                        out.shape);
  if (reader_.get(value, "material", "mesh.", out.material) && !assets_.materials.count(out.material))
    reader_.fail("mesh.material: unknown material " + SceneValueReader::quoted(out.material));
  reader_.get(value, "size", "mesh.", out.size);
  reader_.get(value, "center", "mesh.", out.center);
  reader_.get(value, "rotation", "mesh.", out.rotation);
  reader_.get(value, "scroll", "mesh.", out.scroll);
}

void ComponentReader::read(const Json& value, CameraData& out) {
  if (!reader_.keys(value, "camera", {"fov", "near", "far", "clear"})) return;
  reader_.getNonNegative(value, "fov", "camera.", out.fov);
  reader_.getNonNegative(value, "near", "camera.", out.nearPlane);
  reader_.getNonNegative(value, "far", "camera.", out.farPlane);
  reader_.get(value, "clear", "camera.", out.clear);
}

void ComponentReader::read(const Json& value, CanvasData& out) {
  if (!reader_.keys(value, "canvas", {"order"})) return;
  reader_.get(value, "order", "canvas.", out.order);
}

void ComponentReader::placement(const Json& value, const std::string& prefix, UiPlacement& out) {
  reader_.get(value, "anchorMin", prefix, out.anchorMin);
  reader_.get(value, "anchorMax", prefix, out.anchorMax);
  reader_.get(value, "offsetMin", prefix, out.offsetMin);
  reader_.get(value, "offsetMax", prefix, out.offsetMax);
}

void ComponentReader::read(const Json& value, UiRect& out) {
  if (!reader_.keys(
          value, "ui",
          {"anchorMin", "anchorMax", "offsetMin", "offsetMax", "landscape", "safe", "only", "collapse"}))
    return;
  placement(value, "ui.", out);
  if (auto it = value.find("landscape");
      it != value.end() &&
      reader_.keys(*it, "ui.landscape", {"anchorMin", "anchorMax", "offsetMin", "offsetMax"}))
    placement(*it, "ui.landscape.", out.landscape.emplace());
  reader_.get(value, "safe", "ui.", out.safe);
  reader_.get(value, "collapse", "ui.", out.collapse);
  std::vector<std::string> only;
  if (!reader_.get(value, "only", "ui.", only)) return;
  for (const std::string& name : only) {
    auto flag = name == "portrait"     ? kUiPortrait
                : name == "landscape"  ? kUiLandscape
                : name == "keyboard"   ? kUiKeyboard
                : name == "replays"    ? kUiReplays
                : name == "bestReplay" ? kUiBestReplay
                                       : UiCondition{};
    if (!flag)
      reader_.fail(
          "ui.only: expects \"portrait\", \"landscape\", \"keyboard\", \"replays\" or \"bestReplay\", got "
          "\"" +
          name + "\"");
    out.only |= flag;
  }
}

void ComponentReader::read(const Json& value, ImageData& out) {
  if (!reader_.keys(value, "image", {"color", "shape", "radius", "alpha", "pressColor", "blocks"})) return;
  reader_.get(value, "color", "image.", out.color);
  reader_.get(value, "shape", "image.", out.shape);
  reader_.getNonNegative(value, "radius", "image.", out.radius);
  reader_.getNonNegative(value, "alpha", "image.", out.alpha);
  if (Color pressed; reader_.get(value, "pressColor", "image.", pressed)) out.pressColor = pressed;
  reader_.get(value, "blocks", "image.", out.blocks);
}

void ComponentReader::read(const Json& value, TextData& out) {
  if (!reader_.keys(value, "text", {"text", "size", "color", "align", "alpha"})) return;
  reader_.get(value, "text", "text.", out.text);
  reader_.getNonNegative(value, "size", "text.", out.size);
  reader_.get(value, "color", "text.", out.color);
  std::string_view align;
  if (reader_.choice<std::string_view>(value, "align", "text.",
                                       {{"left", "left"}, {"center", "center"}, {"right", "right"}}, align))
    out.align = align;
  reader_.getNonNegative(value, "alpha", "text.", out.alpha);
}

void ComponentReader::read(const Json& value, AudioData& out) {
  if (!reader_.keys(value, "audio", {"sound", "loop", "volume", "playing"})) return;
  if (reader_.get(value, "sound", "audio.", out.sound) && !assets_.sounds.count(out.sound))
    reader_.fail("audio.sound: unknown sound " + SceneValueReader::quoted(out.sound));
  reader_.get(value, "loop", "audio.", out.loop);
  reader_.getNonNegative(value, "volume", "audio.", out.volume);
  reader_.get(value, "playing", "audio.", out.playing);
}

void ComponentReader::read(const Json& value, AnimatorData& out, ObjectId holder) {
  if (!reader_.keys(value, "animator", {"controller", "speed"})) return;
  std::string name;
  if (reader_.get(value, "controller", "animator.", name)) {
    auto it = controllers_.find(name);
    if (it == controllers_.end()) {
      reader_.fail("animator.controller: unknown controller " + SceneValueReader::quoted(name));
    } else {
      out.controller = it->second;
      out.state = assets_.controllers[static_cast<size_t>(it->second)].entry;
      checkClips(assets_.controllers[static_cast<size_t>(it->second)], holder);
    }
  }
  reader_.get(value, "speed", "animator.", out.speed);
}

// What a clip names is only known once an animator plays it: the objects its tracks move, below the
// animator's object, and for an event without a target, the behaviour on the animator's object itself.
void ComponentReader::checkClips(const AnimatorController& controller, ObjectId holder) {
  std::vector<int> checked;
  for (int index : controller.stateClips) {
    // A state naming an unknown clip has already failed the load; its placeholder names no clip.
    if (index < 0 || static_cast<size_t>(index) >= assets_.clips.size()) continue;
    if (std::find(checked.begin(), checked.end(), index) != checked.end()) continue;
    checked.push_back(index);
    const Clip& clip = assets_.clips[static_cast<size_t>(index)];
    std::string label = "animator: clip " + SceneValueReader::quoted(clip.name);
    for (const Track& track : clip.tracks)
      if (!track.path.empty()) queue(label + " moves", holder, "./" + track.path, nullptr, [](ObjectId) {});
    if (std::find(ownTargetEvents_.begin(), ownTargetEvents_.end(), index) != ownTargetEvents_.end())
      queue(label + " calls", holder, ".", clip.event.call.kind, [](ObjectId) {});
  }
}

void ComponentReader::read(const Json& value, ButtonData& out, ObjectId holder) {
  if (!reader_.keys(value, "button", {"onPress"})) return;
  auto list = value.find("onPress");
  if (list == value.end() || !reader_.isList(*list, "button.onPress")) return;
  out.onPress.resize(list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    std::string label = item("button.onPress", i);
    std::optional<std::string> target;
    if (!reader_.binding((*list)[i], label, registry_, out.onPress[i], target)) continue;
    queue(label + ".target", holder, target.value_or("."), out.onPress[i].kind,
          [&out, i](ObjectId t) { out.onPress[i].target = t; });
  }
}

}  // namespace ll
