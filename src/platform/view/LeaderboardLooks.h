// LeaderboardLooks — the shared leaderboard screen's texts, colours, sizes and placement, read strictly
// from data/leaderboard.json; the defaults draw a plain screen when the file is missing.
#pragma once
#include <functional>
#include <string>

#include "engine/scene/SceneData.h"
#include "platform/view/UiLayout.h"

namespace ll {

struct LeaderboardLooks {
  struct Texts {
    std::string title = "Leaderboard", day = "Today", week = "This week", all = "All time";
    std::string empty = "No scores yet", emptyHint = "Play a game: your best goes here";
    std::string loading = "Loading the board…", unreached = "The leaderboard cannot be reached";
    std::string offline = "offline", checking = "checking…";
    std::string unnamed = "Player", you = "You";
    std::string nameLabel = "Your name", nameUnset = "Choose a name", nameTyping = "Type your name";
    std::string nameRefused = "A name is 1 to 20 letters, digits or signs";
    std::string more = "…";
  } texts;
  struct Colors {
    Color backdrop{0.05f, 0.08f, 0.16f, 0.75f}, panel{0.98f, 0.96f, 0.9f, 1};
    Color ink{0.16f, 0.18f, 0.3f, 1}, faint{0.3f, 0.3f, 0.35f, 1};
    Color row{0.95f, 0.92f, 0.85f, 1}, rowMe{1, 0.86f, 0.45f, 1};
    Color tab{0.88f, 0.85f, 0.77f, 1}, tabOn{0.16f, 0.18f, 0.3f, 1};
    Color tabInk{0.16f, 0.18f, 0.3f, 1}, tabInkOn{1, 1, 1, 1};
    Color field{1, 1, 1, 1}, offline{0.7f, 0.15f, 0.12f, 1}, checking{0.12f, 0.37f, 0.66f, 1};
    Color medal{1, 0.75f, 0.15f, 1};
  } colors;
  struct Sizes {
    float title = 72, tab = 46, row = 48, status = 40, name = 48;  // text, reference pixels
  } sizes;
  // The panel's box about the design area's centre, and whether the board and the player's part stand
  // side by side.
  struct Placement {
    UiBox panel{-500, -920, 500, 900};
    bool split = false;
    float rowHeight = 0, rowText = 0;  // 0: those of `rows` and `sizes`
  } portrait, landscape{{-1250, -900, 1250, 900}, true};
  struct Rows {
    float top = 10;  // how many of the top are shown
    float height = 96, gap = 8;
  } rows;
  // Rows that hold controls grow to the screen's thumb size when it asks for more.
  struct Heights {
    float title = 130, tab = 130, field = 130, status = 70;
  } heights;
  float padding = 36;
  float refreshSeconds = 10;  // how often an open screen asks for the board again

  // Reads the file into `out`; "" on success or when there is no such file, else every fault,
  // "leaderboard.json: <key>: <what>".
  static std::string load(const std::string& path, LeaderboardLooks& out);
  // data/leaderboard.json beside a scene file's data/scenes folder.
  static std::string besideScene(const std::string& scenePath);
  // The scene's leaderboard looks; a faulty file is told to `log` and the defaults drawn.
  static LeaderboardLooks forScene(const std::string& scenePath,
                                   const std::function<void(const std::string&)>& log);
};

}  // namespace ll
