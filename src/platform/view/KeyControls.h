// KeyControls — the screen buttons that keys stand for, found by the operations they are bound to, so the
// keyboard follows whatever the scene shows.
#pragma once
#include <vector>

#include "platform/view/UiLayout.h"

namespace ll {

enum class KeyAction {
  Lane1,      // Left or A
  Lane2,      // Down or S
  Lane3,      // Right or D
  Pause,      // P: pause during play, resume when paused
  Back,       // Escape: pause and resume, or leave the screen shown
  Play,       // Enter: the menu's play control, or leaving the game-over screen
  PauseOnly,  // the window lost focus: the pause control, if shown
};

class KeyControls {
 public:
  // The shown button the action presses, or none.
  static ObjectId find(UiLayout& layout, const World& world, KeyAction action);
  // Every shown button, top-left first, for moving the keyboard focus with Tab.
  static std::vector<ObjectId> focusOrder(UiLayout& layout, const World& world);
  // Whether the button is bound to the operation of the behaviour kind named so.
  static bool boundTo(const Node& button, const char* kind, const char* op);
};

}  // namespace ll
