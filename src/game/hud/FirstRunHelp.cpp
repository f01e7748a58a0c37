// FirstRunHelp — the first game's help card, shown once.
#include "game/hud/FirstRunHelp.h"

#include "game/SaveKeys.h"
#include "host/Prefs.h"

namespace ll {

void FirstRunHelp::onStart() {
  HelpCanvas.setActive(false);
}

void FirstRunHelp::OnControlsShown() {
  if (prefs().getInt(keys::kHelpSeen) != 0) return;
  HelpCanvas.setActive(true);
  PauseButton.setActive(false);
  rt().setTimeScale(0);
}

// Seen once the player has closed it: a game left while it was still up shows it again next time.
void FirstRunHelp::OnHelpClosed() {
  if (!HelpCanvas.activeSelf()) return;
  HelpCanvas.setActive(false);
  PauseButton.setActive(true);
  rt().setTimeScale(1);
  prefs().setInt(keys::kHelpSeen, 1);
}

void FirstRunHelp::OnLaneTapped() {
  OnHelpClosed();
}

void FirstRunHelp::bind(Binder<FirstRunHelp>& b) {
  b.field("HelpCanvas", &FirstRunHelp::HelpCanvas);
  b.field("PauseButton", &FirstRunHelp::PauseButton);
  b.op("OnControlsShown", &FirstRunHelp::OnControlsShown);
  b.op("OnHelpClosed", &FirstRunHelp::OnHelpClosed);
  b.op("OnLaneTapped", &FirstRunHelp::OnLaneTapped);
}

}  // namespace ll
