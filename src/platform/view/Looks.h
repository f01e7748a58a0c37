// Looks — the view's own designer values, from data/looks.json: shadows, the rim light on lane
// objects, how coins turn and glint, the particles, swing trail, shake and shield that answer play, and
// the names of the scene's objects and tags by which the view recognises play.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/SceneJson.h"

namespace ll {

class SceneValueReader;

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
  struct Fit {
    // The widest window whose view reaches further at the sides; a wider one crops above and below
    // instead, so the play field keeps a sensible share of the width and the world's edges stay out of
    // view. 0: every window sees more at the sides.
    float widest = 0;
  } fit;
  // A replay shown in place of the game: the badge over it and the card with its result at its end.
  struct Replay {
    std::string badge = "REPLAY";
    Color badgeColor{0.86f, 0.16f, 0.12f, 0.92f};
    Color textColor{1, 1, 1, 1};
    Color cardColor{0.12f, 0.13f, 0.2f, 0.94f};
    std::string score = "SCORE", coins = "COINS";
    std::string matches = "As it was played", differs = "Not as it was recorded";
    float seconds = 4;  // the result card stays this long before the replay leaves
    float band = 130;   // reference pixels at the top of the screen, above the game's interface
  } replay;
  // What the view knows of one scene, all of it names in that scene; empty: the view recognises nothing.
  struct Play {
    std::string camera;                              // the camera drawn from (else the first camera found)
    std::string characters;                          // the parent of the characters: the one shown is played
    std::string hearts;                              // the parent of the lives' images
    std::string scoreLabel, coinsLabel;              // the counters that the pops fly to
    std::string immortality;                         // shown while the character is immortal
    std::string strikeSound, heartSound;             // audio sources heard as a strike and a heart taken
    std::vector<std::string> logPieces, rockPieces;  // templates of the pieces a break leaves
    std::vector<std::string> coinTags;               // tags of the coins
    std::string heartTag;
    // Balances whose fall is a purchase (the in-game panel's, the shop's), and figures whose rise is coins
    // a video paid (the menu's balance, the game-over coins).
    std::string bonusBalance, shopBalance, menuBalance, gameOverCoins;
    // Screens that frame themselves for a wide window (the shop's wooden sides): while one is shown the
    // view is not cropped to the widest fit, so it lines up with the screen's own interface.
    std::vector<std::string> framed;
    // Buttons the view answers itself: the game-over card's replay of the game just played, the menu's
    // best game.
    std::string watchReplay, bestReplay;
  };
  std::map<std::string, Play> play;  // by scene name

  // The scene's section of "play", or an empty one.
  const Play& playOf(const std::string& sceneName) const;
  // Each name of the scene's section that nothing in the loaded `world` carries, as
  // "looks.json: play.<scene>.<key>: ..."; empty when every name is found.
  std::string check(const World& world, const std::string& sceneName) const;

  // Reads the file into `out`; empty on success or when there is no such file (the defaults stay), else
  // every fault, "looks.json: top level: <key>: <what>".
  static std::string load(const std::string& path, Looks& out);
  // A strict JSON file of the view's: "" when it is missing (the defaults stay) or read whole, else every
  // fault, a line each. `read` takes the file's top level.
  static std::string readFile(const std::string& path,
                              const std::function<void(SceneValueReader& reader, const Json& root)>& read);
  // The looks of a scene file: data/looks.json beside its data/scenes folder.
  static std::string besideScene(const std::string& scenePath);
};

}  // namespace ll
