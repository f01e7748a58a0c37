// LeaderboardScreen — the shared boards as the window and the page show them: the world's top, the
// player's rank with the ranks around it, tabs for the day, the week and all time, the player's name (typed
// in place with keys, or asked for by the front end), the scores still being checked, and the last board
// seen marked offline while the server cannot be reached. It opens when the game asks for the
// leaderboard and, while shown, takes every press and key.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/standin/ServicesDisplay.h"
#include "platform/view/KeyControls.h"
#include "platform/view/LeaderboardLooks.h"
#include "platform/view/UiRenderer.h"

namespace ll {

class LeaderboardScreen {
 public:
  // What the screen shows, as it draws it: the tests read it, and presses are found in it.
  struct Shape {
    UiBox box;
    Color color;
    int code;
    float radius = 0;
  };
  struct Label {
    UiBox box;
    std::string text;
    float size;
    Color color;
    TextAlign align;
    std::string role;  // what it says: "title", "tab", "row", "status", "name", "hint"
  };
  struct Control {
    std::string name;  // "Close", "Day", "Week", "All", "Name"
    UiBox box;
  };
  // Asks the player for a name, shown as `current`; the answer comes back through finishName.
  using AskName = std::function<void(const std::string& current)>;

  // Shows `leaderboard` of a client whose boards are the world's (ServicesDisplay::online); the stand-in's
  // own screen shows a device's local best.
  LeaderboardScreen(ServicesDisplay& source, LeaderboardLooks looks, std::string leaderboard);

  // Notices the game's request to show it, and asks for fresh boards while it is shown.
  void update(double realDt);
  bool shown() const { return shown_; }
  void draw(UiRenderer& ui) const;
  bool press(Vec2 point);
  bool key(KeyAction action);
  // Typed text (UTF-8) and the erase key, while the name is being typed in place; false otherwise.
  bool type(const std::string& text);
  bool erase();
  // With a way to ask, a press on the name asks for it instead of typing in place (a touch screen).
  void setAskName(AskName ask) { askName_ = std::move(ask); }
  // The answer to AskName; an empty one (cancelled) changes nothing, one that cannot be a name says so.
  void finishName(const std::string& name);

  void setScreen(const UiScreen& screen);
  LeaderboardWindow window() const { return window_; }
  bool typing() const { return typing_; }
  bool asking() const { return asking_; }
  const std::vector<Shape>& shapes() const { return shapes_; }
  const std::vector<Label>& labels() const { return labels_; }
  const std::vector<Control>& controls() const { return controls_; }
  // The labels that say `role`, in drawing order.
  std::vector<std::string> said(const std::string& role) const;

 private:
  struct Column {
    float x0, x1, y;  // y: the top of what is left
  };
  void open();
  void choose(LeaderboardWindow window);
  void build();
  void buildTitle(UiBox panel, float top);
  void buildTabs(Column& c);
  void buildName(Column& c);
  void buildTop(Column& c, const Leaderboard& board);
  void buildAround(Column& c, const Leaderboard& board);
  void buildStatus(Column& c);
  void row(Column& c, const LeaderboardEntry& entry);
  UiBox take(Column& c, float height, float gap) const;
  float controlHeight(float wanted) const;
  const LeaderboardLooks::Placement& placement() const;  // upright or sideways
  float rowHeight() const;
  float rowText() const;
  void label(UiBox box, std::string text, float size, Color color, TextAlign align, const char* role);
  void shape(UiBox box, Color color, int code, float radius = 0) {
    shapes_.push_back({box, color, code, radius});
  }

  ServicesDisplay& source_;
  LeaderboardLooks looks_;
  std::string leaderboard_;
  UiScreen screen_;
  AskName askName_;
  bool shown_ = false, typing_ = false, asking_ = false;  // asking: the front end asks for the name
  bool refused_ = false;                                  // the last name given could not be one
  uint64_t revision_ = 0;                                 // the client's, when last built
  int shownSeen_ = 0;
  LeaderboardWindow window_ = LeaderboardWindow::kAll;
  double sinceRefresh_ = 0;
  std::string typed_;
  std::vector<Shape> shapes_;
  std::vector<Label> labels_;
  std::vector<Control> controls_;
};

}  // namespace ll
