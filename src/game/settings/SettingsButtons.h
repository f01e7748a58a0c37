// SettingsButtons — the settings screen: the music and sound switches and their on/off images.
#pragma once
#include "host/Behaviour.h"
#include "host/Registry.h"

namespace ll {

class SettingsButtons : public Behaviour {
 public:
  Object SettingsCanvas;
  Object musicOn, musicOff, soundOn, soundOff;

  void onStart() override;

  void OnMusicButtonClick();
  void OnSoundButtonClick();
  void OnExitButtonClick();

  static void bind(Binder<SettingsButtons>& b);
};

// A switch is on unless its stored value is exactly "No", so a first launch has both on.
class Prefs;
bool switchOn(const Prefs& prefs, const char* key);

}  // namespace ll
