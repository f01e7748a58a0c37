// The settings switches and the sounds they govern.
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "game/settings/ClickAudio.h"
#include "game/settings/SettingsButtons.h"

namespace ll::test {
namespace {

// Drives the settings screen in a simulated scene and checks three things that must agree: the
// stored "Music" and "Sound" strings, the switch images on show and the sounds played. The screen
// starts inactive, so it must be activated before its images mean anything. Tests then call the
// click handlers or write a preference directly, and read back the result.
const char* kSettingsScene = R"({"scene":"Game",
  "sounds":{"beep":{"voices":[{"freq":880}]}},
  "objects":[
  {"name":"MenuSong","audio":{"sound":"beep","loop":true}},
  {"name":"ClickAudio","audio":{"sound":"beep"}},
  {"name":"SettingsCanvas","canvas":{},"active":false,
   "behaviours":[{"type":"SettingsButtons","fields":{"musicOn":"./MusicOn","musicOff":"./MusicOff",
                                                     "soundOn":"./SoundOn","soundOff":"./SoundOff"}}],
   "children":[{"name":"MusicOn","image":{}},{"name":"MusicOff","image":{}},
               {"name":"SoundOn","image":{}},{"name":"SoundOff","image":{}}]},
  {"name":"PlayButton","audio":{"sound":"beep"},"behaviours":[{"type":"ClickAudio"}],
   "button":{"onPress":[{"target":".","behaviour":"ClickAudio","op":"OnClickAudio"}]}}]})";

// The switch images on show, as "MusicOn SoundOff".
std::string shownSwitches(GameFixture& game) {
  // Names join in the fixed order of the list below, so a test can compare one whole string. If
  // both images of a pair were active, both names would appear and the comparison would fail.
  std::string out;
  for (const char* n : {"MusicOn", "MusicOff", "SoundOn", "SoundOff"})
    if (game.object(n).activeSelf()) out += std::string(out.empty() ? "" : " ") + n;
  return out;
}

class Settings : public ::testing::Test {
 protected:
  // Emptying the recorded sounds comes last, so a later takeSounds() reports only what the test
  // itself caused.
  void open() {
    game.start();
    game.object("SettingsCanvas").setActive(true);
    game.frames(1);
    game.host().takeSounds();
  }
  SettingsButtons& screen() { return game.get<SettingsButtons>("SettingsCanvas"); }
  std::string images() { return shownSwitches(game); }
  GameFixture game{kSettingsScene};
};

// Each switch reads its own key, and anything but "No" (a first launch included) means on.
TEST(SettingsStart, EachSwitchShowsItsOwnStoredState) {
  struct Case {
    const char* music;  // nullptr: never stored
    const char* sound;
    const char* shown;
  };
  // The mixed cases would catch a screen that reads one key for both switches. The last case shows
  // that the match is exact: "no" and "Off" both leave their switch on.
  for (const Case& c : {Case{nullptr, nullptr, "MusicOn SoundOn"}, Case{"No", "No", "MusicOff SoundOff"},
                        Case{"No", nullptr, "MusicOff SoundOn"}, Case{"Yes", "No", "MusicOn SoundOff"},
                        Case{"no", "Off", "MusicOn SoundOn"}}) {
    SCOPED_TRACE(std::string("Music ") + (c.music ? c.music : "unset") + ", Sound " +
                 (c.sound ? c.sound : "unset"));
    GameFixture game{kSettingsScene};
    if (c.music) game.prefs().setString("Music", c.music);
    if (c.sound) game.prefs().setString("Sound", c.sound);
    game.start();
    game.object("SettingsCanvas").setActive(true);
    game.frames(1);
    EXPECT_EQ(shownSwitches(game), c.shown);
  }
}

TEST_F(Settings, TheMusicSwitchStopsAndStartsTheMenuSong) {
  open();
  // Started by hand so that the first click has a playing song to stop.
  game.engine().playAudio(game.object("MenuSong").id());
  screen().OnMusicButtonClick();
  EXPECT_EQ(game.prefs().getString("Music"), "No");
  EXPECT_FALSE(game.object("MenuSong").audio().isPlaying());
  EXPECT_EQ(images(), "MusicOff SoundOn");
  screen().OnMusicButtonClick();
  EXPECT_EQ(game.prefs().getString("Music"), "Yes");
  EXPECT_TRUE(game.object("MenuSong").audio().isPlaying());
}

TEST_F(Settings, TheSoundSwitchClicksOnlyOnItsWayOff) {
  open();
  screen().OnSoundButtonClick();
  // Taking the sounds also clears them, so the check after the second click covers that click
  // alone.
  EXPECT_EQ(game.host().takeSounds().played, std::vector<std::string>{"ClickAudio"});
  EXPECT_EQ(game.prefs().getString("Sound"), "No");
  screen().OnSoundButtonClick();
  EXPECT_TRUE(game.host().takeSounds().played.empty());
  EXPECT_EQ(images(), "MusicOn SoundOn");
}

TEST_F(Settings, ButtonClicksFollowTheSoundSwitch) {
  open();
  game.press("PlayButton");
  EXPECT_EQ(game.host().takeSounds().played, std::vector<std::string>{"PlayButton"});
  // Written past the settings screen, so the button has to look at the stored value at each press;
  // one remembered from startup would still click.
  game.prefs().setString("Sound", "No");
  game.press("PlayButton");
  EXPECT_TRUE(game.host().takeSounds().played.empty());
}

TEST_F(Settings, ExitClosesTheScreenAndItReopensAsLastSet) {
  open();
  screen().OnMusicButtonClick();
  screen().OnExitButtonClick();
  EXPECT_FALSE(game.object("SettingsCanvas").activeSelf());
  game.object("SettingsCanvas").setActive(true);
  // No frame runs after the screen is shown again, so the images must be right as soon as
  // setActive returns.
  EXPECT_EQ(images(), "MusicOff SoundOn");
}

}  // namespace
}  // namespace ll::test
