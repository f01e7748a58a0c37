// SceneData — the plain data of a scene's components, as the loader builds them and backends read them.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "host/Ids.h"
#include "host/Vec3.h"

namespace ll {

class BehaviourKind;
struct OpInfo;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
};

struct Vec2 {
  float x = 0, y = 0;
};

// An operation of a behaviour on a scene object, called by a button or an animation event.
struct OpBinding {
  ObjectId target;
  const BehaviourKind* kind = nullptr;
  const OpInfo* op = nullptr;
};

struct BoxCollider {
  Vec3 center;
  Vec3 size{1, 1, 1};
  bool trigger = false;
};

struct RigidBodyData {
  float mass = 1;
  bool gravity = true;
  Vec3 velocity;
  Vec3 force;  // accumulated by addForce, spent by the next step
};

struct Material {
  Color color;
  float shininess = 16;  // specular exponent; 0 = matte
  std::string pattern;   // "", "wood", "stone", "stripes", "belt": procedural surface detail
  bool unlit = false;
};

enum class Shape { Box, Cylinder, Sphere, Cone, Capsule, Torus, Plane, Rock };

struct MeshData {
  Shape shape = Shape::Box;
  std::string material;  // a key of SceneAssets::materials
  Vec3 size{1, 1, 1};    // full extents in the object's local axes
  Vec3 center;
  Vec3 rotation;     // Euler degrees of the mesh within its object
  float scroll = 0;  // animated surface offset along the mesh's length (conveyor belts)
};

struct CameraData {
  float fov = 60;  // vertical, degrees
  float nearPlane = 0.3f, farPlane = 1000;
  Color clear{0.55f, 0.8f, 0.95f, 1};
};

struct LightData {
  Vec3 direction{-0.3f, -1, 0.4f};
  Color color{1, 1, 1, 1};
  float ambient = 0.35f;
};

// Where a rectangle sits in its parent's: anchors are fractions of it, offsets reference pixels (the
// screen is at least 1080x1920 of them).
struct UiPlacement {
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vec2 offsetMin, offsetMax;
};

// What `UiRect::only` asks of the screen; a rectangle shows only where every flag it sets holds.
// kUiReplays: the screen can show a replay of the game just played (not while it shows one);
// kUiBestReplay: it can, and a best game is kept to show.
enum UiCondition : uint8_t {
  kUiPortrait = 1,
  kUiLandscape = 2,
  kUiKeyboard = 4,
  kUiReplays = 8,
  kUiBestReplay = 16
};

struct UiRect : UiPlacement {
  std::optional<UiPlacement> landscape;  // where it sits instead on a screen wider than tall
  bool safe = false;      // laid out in the part of its parent clear of notches, rounded corners and bars
  bool collapse = false;  // hidden, it gives its height back: the siblings listed after it move up
  uint8_t only = 0;       // UiCondition flags; none: always
};

struct CanvasData {
  int order = 0;  // higher canvases draw on top and take presses first
};

struct ImageData {
  Color color;
  std::string shape = "rect";       // rect, rounded, circle, or an icon: heart, coin, star, pause, play, ...
  float radius = 0;                 // corner radius for rounded, in reference pixels
  float alpha = 1;                  // animated; multiplies color.a
  std::optional<Color> pressColor;  // a button's face while held (a flash); else a shade darker
  bool blocks = true;               // takes the presses on it from what lies below (a fade does not)
};

struct TextData {
  std::string text;
  float size = 48;  // reference pixels
  Color color;
  std::string align = "center";  // left, center, right
  float alpha = 1;
};

struct ButtonData {
  std::vector<OpBinding> onPress;
  bool pressed = false;  // drawn pressed while the pointer holds it
};

struct AudioData {
  std::string sound;  // a key of SceneAssets::sounds
  bool loop = false;
  float volume = 1;
  bool playing = false;
};

// A sound synthesised at load: voices summed, each a waveform with a pitch glide and an envelope.
struct SoundVoice {
  std::string wave = "sine";      // sine, square, triangle, saw, noise
  float freq = 440, freqEnd = 0;  // freqEnd 0 = no glide
  float start = 0, length = 0.2f;
  float attack = 0.005f, release = 0.05f;
  float gain = 0.5f;
};

struct SoundRecipe {
  std::vector<SoundVoice> voices;
  float length = 0;  // whole sound, seconds (at least the end of the last voice)
};

// ---- animation

enum class TrackProperty { Position, Rotation, Scale, Alpha, Scroll };

struct Keyframe {
  float time = 0;
  std::array<float, 3> value{};
};

struct Track {
  std::string path;  // object below the animator's object, "" = the object itself, "a/b" = child a, then b
  TrackProperty property = TrackProperty::Position;
  std::vector<Keyframe> keys;
};

struct ClipEvent {
  bool present = false;
  OpBinding call;
};

struct Clip {
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<Track> tracks;
  ClipEvent event;  // raised once when a non-looping clip reaches its last frame
};

struct Transition {
  int from = -1;  // state index, -1 = any state
  int to = 0;
  std::string trigger;  // fires when this trigger is set
  std::string flag;     // or when this flag holds flagValue
  bool flagValue = true;
  bool onEnd = false;  // or when the from-state's clip has ended
};

struct AnimatorController {
  std::string name;
  std::vector<std::string> triggers, flags;
  std::vector<std::string> stateNames;
  std::vector<int> stateClips;  // index into SceneAssets::clips for each state
  int entry = 0;
  std::vector<Transition> transitions;
};

struct AnimatorData {
  int controller = -1;  // index into SceneAssets::controllers
  int state = 0;
  float time = 0;
  float speed = 1;
  bool eventRaised = false;
  std::vector<std::string> pendingTriggers;
  std::unordered_map<std::string, bool> flags;
};

struct SceneAssets {
  std::unordered_map<std::string, Material> materials;
  std::unordered_map<std::string, SoundRecipe> sounds;
  std::vector<Clip> clips;
  std::vector<AnimatorController> controllers;
  LightData light;
  Vec3 gravity{0, -30, 0};
};

}  // namespace ll
