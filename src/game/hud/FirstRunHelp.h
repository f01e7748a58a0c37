// FirstRunHelp — the first game's help: once the camera has landed, a card with the rules at a glance
// (chop logs, never strike rocks, grab coins and hearts, tap a lane) over the far end of the lanes. Play
// goes on under it; it leaves after `ShowSeconds` of play or when closed, and never shows again
// ("HelpSeen" in the store).
#pragma once
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class FirstRunHelp : public Behaviour {
 public:
  Object HelpCanvas;
  float ShowSeconds = 6;

  void onStart() override;
  void OnCameraLanded();
  void OnHelpClosed();

  static void bind(Binder<FirstRunHelp>& b);
};

}  // namespace ll
