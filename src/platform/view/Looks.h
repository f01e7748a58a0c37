// Looks — the renderer's own designer values, from data/looks.json: shadows, the rim light on lane
// objects, how coins turn and glint, and the particles, swing trail, shake and shield that answer play.
#pragma once
#include <string>
#include <vector>

#include "engine/scene/SceneData.h"

namespace ll {

struct Looks {
  struct Shadow {
    int size = 1024;                   // texels along each side of the shadow map
    Vec3 center{0, 31, -20};           // the middle of the shadowed area
    float radius = 70;                 // half its width, in world units
    float strength = 0.6f;             // how much of the sun a shadow takes away
    std::vector<std::string> without;  // materials that cast none (ground, belts)
  } shadow;
  struct Rim {
    std::vector<std::string> tags;  // objects (and their children) outlined by the rim light
    float strength = 0.5f;
    Color color{1, 0.96f, 0.85f, 1};
  } rim;
  struct Coins {
    std::vector<std::string> tags;  // turned to the camera instead of showing their edge
    float sway = 40;                // degrees either side of facing the camera
    float period = 1.6f;            // seconds of one sway
    float glintPeriod = 1.2f;       // seconds between glints across the face
  } coins;
  struct Burst {
    std::vector<Color> colors;  // each particle takes one in turn
    int count = 10;
    float size = 0.5f, speed = 8, life = 0.6f, gravity = -30;
    Shape shape = Shape::Box;
    bool glow = false;  // unlit and see-through, for sparkles and glows
  };
  Burst logBroken, rockHit, coinTaken, heartTaken;
  struct Swing {
    Color color{1, 1, 1, 0.55f};
    float radius = 6, seconds = 0.22f, height = 5;
  } swing;
  struct Shake {
    float amplitude = 0.02f;  // of the screen's half height
    float seconds = 0.35f;
  } shake;
  struct Shield {
    Color color{0.5f, 0.85f, 1, 0.28f};
    float radius = 5, pulse = 0.08f;
  } shield;

  // Reads the file into `out`; empty on success or when there is no such file (the defaults stay), else
  // every fault, "looks.json: top level: <key>: <what>".
  static std::string load(const std::string& path, Looks& out);
  // The looks of a scene file: data/looks.json beside its data/scenes folder.
  static std::string besideScene(const std::string& scenePath);
};

}  // namespace ll
