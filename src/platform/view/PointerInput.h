// PointerInput — pointer and keys turned into the game's input: a press reaches the topmost shown button
// under the pointer (held buttons are drawn pressed), a press on the scene is a tap on the object under
// it, keys press the buttons they stand for, Tab moves a keyboard focus over the shown buttons, and a
// lost focus presses the pause control. Knows no window library: the window feeds it.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "platform/view/CameraView.h"
#include "platform/view/KeyControls.h"
#include "platform/view/LeaderboardScreen.h"
#include "platform/view/StandInScreens.h"
#include "platform/view/UiLayout.h"

namespace ll {

class PointerInput {
 public:
  static constexpr double kFlashSeconds = 0.12;  // how long a key's button shows pressed

  // `screens`: the stand-in clients' screens over the game, or null where there are none.
  PointerInput(Engine& engine, UiLayout& layout, StandInScreens* screens);

  // Presses the view answers itself rather than the game: each press (a button, or none for a press on
  // the scene or a key) is offered to `take` first, and true keeps it from the game.
  using Taker = std::function<bool(ObjectId button)>;
  void setTaker(Taker take) { take_ = std::move(take); }

  // The scene the pointer taps this frame (the layout knows the screen).
  void setCamera(const CameraView& camera);
  const CameraView& camera() const { return camera_; }  // what taps are cast through: the last frame's view
  // Each finger (or the mouse, pointer 0) holds the button it went down on until it lets go.
  void pointerDown(float windowX, float windowY, int pointer = 0);
  void pointerUp(int pointer = 0);
  void key(KeyAction action);
  void focusNext(bool backwards);
  void activate();  // Enter: the focused button, else the play control
  void focusLost();
  void update(double realDt);
  // Text typed and the erase key: only a field on a shown screen takes them.
  void type(const std::string& text);
  void erase();
  bool typing() const { return board_ && board_->typing(); }
  // The shared leaderboard screen, over the stand-in's screens, when the services client has one.
  void setBoard(LeaderboardScreen* board) { board_ = board; }

  // The button with the keyboard focus, if it is still shown.
  ObjectId focused();
  // Presses a shown button in the next frame's input phase and shows it pressed for a moment.
  void pressButton(ObjectId button);

 private:
  void setPressed(ObjectId button, bool on);
  bool shown(ObjectId button);
  bool held(ObjectId button) const;
  void releaseAll();
  bool screenShown() const { return (screens_ && screens_->shown()) || (board_ && board_->shown()); }

  Engine& engine_;
  UiLayout& layout_;
  StandInScreens* screens_;
  Taker take_;
  LeaderboardScreen* board_ = nullptr;
  CameraView camera_;
  std::vector<std::pair<int, ObjectId>> held_;  // by pointer, in the order they went down
  ObjectId flash_, focus_;
  double flashLeft_ = 0;
};

}  // namespace ll
