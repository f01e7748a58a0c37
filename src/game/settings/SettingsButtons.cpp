// SettingsButtons — the settings screen: the music and sound switches and their on/off images.
#include "game/settings/SettingsButtons.h"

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
  return prefs.getString(key) != "No";
}

void SettingsButtons::onStart() {
  SettingsCanvas = find("SettingsCanvas");
  showStored(soundOn, soundOff, switchOn(prefs(), "Sound"));
  showStored(musicOn, musicOff, switchOn(prefs(), "Music"));
}

// Only the menu song: a game's song keeps playing until the game ends.
void SettingsButtons::OnMusicButtonClick() {
  const bool wasOn = switchOn(prefs(), "Music");
  AudioSource song = find("MenuSong").audio();
  if (wasOn)
    song.stop();
  else
    song.play();
  prefs().setString("Music", wasOn ? "No" : "Yes");
  showSwitch(musicOn, musicOff, !wasOn);
}

// The click is heard when sound goes off, not when it comes on.
void SettingsButtons::OnSoundButtonClick() {
  if (switchOn(prefs(), "Sound")) find("ClickAudio").audio().play();
  const bool wasOn = switchOn(prefs(), "Sound");
  prefs().setString("Sound", wasOn ? "No" : "Yes");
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
