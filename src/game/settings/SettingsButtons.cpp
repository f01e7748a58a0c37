// SettingsButtons — the settings screen: the music and sound switches and their on/off images.
#include "game/settings/SettingsButtons.h"

#include "game/SaveKeys.h"
#include "host/Components.h"
#include "host/Prefs.h"

namespace ll {

namespace {
// The switches turn their on image first, whichever way they go.
void showSwitch(const Object& on, const Object& off, bool state) {
  on.setActive(state);
  off.setActive(!state);
}
// At start the image that applies is shown before the other is hidden.
void showStored(const Object& on, const Object& off, bool state) {
  (state ? on : off).setActive(true);
  (state ? off : on).setActive(false);
}
}  // namespace

bool switchOn(const Prefs& prefs, const char* key) {
  return prefs.getString(key) != keys::kOff;
}

void SettingsButtons::onStart() {
  SettingsCanvas = find("SettingsCanvas");
  showStored(soundOn, soundOff, switchOn(prefs(), keys::kSound));
  showStored(musicOn, musicOff, switchOn(prefs(), keys::kMusic));
}

// Only the menu song: a game's song keeps playing until the game ends.
void SettingsButtons::OnMusicButtonClick() {
  const bool wasOn = switchOn(prefs(), keys::kMusic);
  AudioSource song = find("MenuSong").audio();
  if (wasOn)
    song.stop();
  else
    song.play();
  prefs().setString(keys::kMusic, wasOn ? keys::kOff : keys::kOn);
  showSwitch(musicOn, musicOff, !wasOn);
}

// The click is heard when sound goes off, not when it comes on.
void SettingsButtons::OnSoundButtonClick() {
  if (switchOn(prefs(), keys::kSound)) find("ClickAudio").audio().play();
  const bool wasOn = switchOn(prefs(), keys::kSound);
  prefs().setString(keys::kSound, wasOn ? keys::kOff : keys::kOn);
  showSwitch(soundOn, soundOff, !wasOn);
}

void SettingsButtons::OnExitButtonClick() {
  SettingsCanvas.setActive(false);
}

void SettingsButtons::bind(Binder<SettingsButtons>& b) {
  b.state("SettingsCanvas", &SettingsButtons::SettingsCanvas);
  b.field("musicOn", &SettingsButtons::musicOn);
  b.field("musicOff", &SettingsButtons::musicOff);
  b.field("soundOn", &SettingsButtons::soundOn);
  b.field("soundOff", &SettingsButtons::soundOff);
  b.op("OnMusicButtonClick", &SettingsButtons::OnMusicButtonClick);
  b.op("OnSoundButtonClick", &SettingsButtons::OnSoundButtonClick);
  b.op("OnExitButtonClick", &SettingsButtons::OnExitButtonClick);
}

}  // namespace ll
