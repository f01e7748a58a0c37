// ClickAudio — a button's click sound, silent while the sound switch is off.
#include "game/settings/ClickAudio.h"

#include "game/SaveKeys.h"
#include "game/settings/SettingsButtons.h"
#include "host/Components.h"

namespace ll {

void ClickAudio::OnClickAudio() {
  if (switchOn(prefs(), keys::kSound)) object().audio().play();
}

void ClickAudio::bind(Binder<ClickAudio>& b) {
  b.op("OnClickAudio", &ClickAudio::OnClickAudio);
}

}  // namespace ll
