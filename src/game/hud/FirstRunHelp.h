// FirstRunHelp — the first game's help: once the camera has landed and the lane buttons are up, a card with
// the rules at a glance (chop logs, never strike rocks, grab coins and hearts, tap a lane) over the far end
// of the lanes. The game waits under it, as it does behind the pause screen, until the player closes it or
// taps a lane; it never shows again ("HelpSeen" in the store).
#pragma once
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class FirstRunHelp : public Behaviour {
 public:
  Object HelpCanvas;
  // Hidden while the card is up: the game is already waiting, and a resume must not start it under it.
  Object PauseButton;

  void onStart() override;
  void OnControlsShown();
  void OnHelpClosed();
  // A lane button's first press closes the card and, as the same press, moves and strikes.
  void OnLaneTapped();

  static void bind(Binder<FirstRunHelp>& b);
};

}  // namespace ll
