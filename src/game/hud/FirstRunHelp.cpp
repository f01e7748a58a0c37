// FirstRunHelp — the first game's help card, shown once.
#include "game/hud/FirstRunHelp.h"

#include "game/SaveKeys.h"
#include "host/Prefs.h"

namespace ll {

void FirstRunHelp::onStart() {
  HelpCanvas.setActive(false);
}

void FirstRunHelp::OnCameraLanded() {
  if (prefs().getInt(keys::kHelpSeen) != 0) return;
  HelpCanvas.setActive(true);
  invoke("OnHelpClosed", ShowSeconds);
}

// Seen once it has gone, by the player's hand or by the clock: a game left while it was still up shows it
// again next time.
void FirstRunHelp::OnHelpClosed() {
  if (!HelpCanvas.activeSelf()) return;
  HelpCanvas.setActive(false);
  prefs().setInt(keys::kHelpSeen, 1);
}

void FirstRunHelp::bind(Binder<FirstRunHelp>& b) {
  b.field("HelpCanvas", &FirstRunHelp::HelpCanvas);
  b.field("ShowSeconds", &FirstRunHelp::ShowSeconds);
  b.op("OnCameraLanded", &FirstRunHelp::OnCameraLanded);
  b.op("OnHelpClosed", &FirstRunHelp::OnHelpClosed);
}

}  // namespace ll
