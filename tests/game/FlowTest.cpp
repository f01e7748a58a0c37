// The life of the scene: the menu under the clearing black panel, the start of a game with the chosen
// character and weapon, pause and resume, a whole game lost to missed logs, and leaving, which reloads.
#include <gtest/gtest.h>

#include <ostream>

#include "GameFixture.h"
#include "game/flow/StartGame.h"

namespace ll::test {
namespace {

// Each entry serves as an object name, a StartGame field name and a stored preference value. The
// order matters too: ChosenLoadout walks the characters, then each one's weapons, in this order,
// so its expected lists must follow it.
const char* const kCharacters[] = {"Duck", "Cat", "Mole", "Penguin", "Sheep"};
const char* const kWeapons[] = {"Axe", "Slicer", "Hammer"};

// The calls go in unescaped as the inside of a JSON array, so several op() results must be joined
// with commas by the caller, as the Play button does with its three.
std::string button(const std::string& name, const std::string& calls) {
  return R"({"name":")" + name + R"(","canvas":{},"button":{"onPress":[)" + calls + "]}}";
}
std::string op(const std::string& target, const std::string& behaviour, const std::string& name) {
  return R"({"target":")" + target + R"(","behaviour":")" + behaviour + R"(","op":")" + name + R"("})";
}
std::string startGameOp(const std::string& name) {
  return op("StartStopGame", "StartGame", name);
}

// Duck shows with its axe; every other character and weapon is hidden but Cat's hammer.
std::string characters() {
  // The text is a run of array elements, each ending in a comma, so whatever follows it in the
  // objects list must be another element; gameScene() puts the Floor there.
  std::string out;
  for (const char* c : kCharacters) {
    // Copied to a std::string so that the comparisons below compare text and not pointers.
    const std::string name = c;
    out += R"({"name":")" + name + R"(","tag":"Player","active":)" + (name == "Duck" ? "true" : "false") +
           R"(,"position":[-2.05,31.13969,-26.88],"animator":{"controller":"Character"},
      "behaviours":[{"type":"GameLost","fields":{"UICanvas":"UICanvas","x2CoinsForAds":"LostCanvas/x2Coins",
        "AnimCntrl":"."}}],"children":[)";
    for (const char* w : kWeapons) {
      const bool shown =
          (name == "Duck" && std::string(w) == "Axe") || (name == "Cat" && std::string(w) == "Hammer");
      out += R"({"name":")" + name + w + R"(","tag":"Weapon","active":)" + (shown ? "true" : "false") + "},";
    }
    // JSON allows no comma after the last element, so the one left by the last weapon is dropped
    // before the children array closes.
    out.pop_back();
    out += "]},";
  }
  return out;
}

std::string startGameFields() {
  // No comma ends this fixed part, because each field added by the loops below brings its own in
  // front.
  std::string out = R"("PlayerCntrlCanvas":"LaneButtons","CreateObjects":"Spawner","UICanvas":"UICanvas",
    "PauseCanvas":"PauseCanvas","LostCanvas":"LostCanvas","MainMenuCanvas":"MainMenu","BlackCanvas":"Black",
    "FadeAnim":"Black","Shop":"Shop","x2BonusImage":"UICanvas/x2Image","x2BonusTimer":"UICanvas/x2Timer",
    "BonusCanvas":"BonusCanvas","SettingsCanvas":"SettingsCanvas")";
  for (const char* c : kCharacters) {
    out += std::string(R"(,")") + c + R"(":")" + c + R"(")";
    // Weapons are reached by a path through their character, for example "DuckAxe":"Duck/DuckAxe".
    for (const char* w : kWeapons) out += std::string(R"(,")") + c + w + R"(":")" + c + "/" + c + w + R"(")";
  }
  return out;
}

std::string gameScene() {
  // The clips drive the flow through their events. The FadeOut trigger plays Clear, which calls
  // OnFadeOutComplete; FadeIn plays Darken, which calls OnFadeComplete. The Die event names no
  // target, as GameLost sits on each character and not on one shared object. The clip lengths, 0.5
  // s for the fades and 1 s for Die, set the waits of 0.6 s and 1.1 s in the tests.
  return std::string(R"({"scene":"Game",)") + kSounds + R"(,
  "clips":{"Still":{"length":1,"loop":true},
    "Clear":{"length":0.5,"event":{"target":"StartStopGame","behaviour":"StartGame","op":"OnFadeOutComplete"}},
    "Darken":{"length":0.5,"event":{"target":"StartStopGame","behaviour":"StartGame","op":"OnFadeComplete"}},
    "Pan":{"length":1},
    "Die":{"length":1,"event":{"behaviour":"GameLost","op":"OnDeathAnimComplete"}}},
  "controllers":{
    "Fade":{"entry":"Black","triggers":["FadeOut","FadeIn"],"states":{"Black":"Still","Out":"Clear","In":"Darken"},
      "transitions":[{"from":"any","to":"Out","trigger":"FadeOut"},{"from":"any","to":"In","trigger":"FadeIn"}]},
    "Camera":{"entry":"Menu","triggers":["StartGame"],"states":{"Menu":"Still","Play":"Pan"},
      "transitions":[{"from":"any","to":"Play","trigger":"StartGame"}]},
    "Character":{"entry":"Idle","triggers":["Death"],"states":{"Idle":"Still","Dying":"Die"},
      "transitions":[{"from":"any","to":"Dying","trigger":"Death"}]}},
  "objects":[
    {"name":"Main Camera","animator":{"controller":"Camera"}},
    )" + audioSource("MenuSong") +
         "," + audioSource("GameSong") + "," + audioSource("StoneDestroyAudio") + R"(,
    {"name":"StartStopGame","behaviours":[{"type":"StartGame","fields":{)" +
         startGameFields() + R"(}}]},
    {"name":"MainMenu","canvas":{},"children":[
      )" +
         button("Play", startGameOp("OnGameStart") + "," + startGameOp("OnCharacterStartGame") + "," +
                            startGameOp("OnWeaponStartGame")) +
         "," + button("50CoinsForAds", startGameOp("OnCoinsForAds")) + "," +
         button("ShopButton", op("MainMenu", "MenuButtons", "OnShopButtonClick")) + "," +
         button("SettingsButton", startGameOp("OnSettingsButtonClick")) + R"(],
     "behaviours":[{"type":"MenuButtons","fields":{"MainMenuCanvas":".","ShopCanvas":"Shop"}}]},
    {"name":"Shop","canvas":{}},
    {"name":"SettingsCanvas","canvas":{}},
    {"name":"BonusCanvas","canvas":{}},
    {"name":"LaneButtons","canvas":{},"children":[)" +
         button("PauseButton", op("PauseCanvas", "Pause", "OnGamePause")) + R"(]},
    {"name":"PauseCanvas","canvas":{},"behaviours":[{"type":"Pause","fields":{"PauseCanvas":"."}},
      {"type":"Resume","fields":{"PauseCanvas":"."}}],
     "children":[)" +
         button("ResumeButton", op("PauseCanvas", "Resume", "OnGameResume")) + R"(]},
    {"name":"LostCanvas","canvas":{},"children":[{"name":"CoinsLost","text":{"text":""}},
      {"name":"ScoreLost","text":{"text":""}},{"name":"x2Coins","active":false},
      )" +
         button("Leave", startGameOp("OnGameStop")) + R"(]},
    {"name":"UICanvas","canvas":{},"behaviours":[{"type":"Lifes","fields":{
      "heart1":"./H1","heart2":"./H2","heart3":"./H3","LostCanvas":"LostCanvas","PlayerCntrlCanvas":"LaneButtons",
      "Characters":["Duck","Cat","Mole","Penguin","Sheep"],"PlusLifeImage":"./Plus","ImmortalityImage":"./Imm",
      "ImmortalityTimer":"./ImmTimer","NoMoneyText":"./NoMoney","MinusLifeImage":"./Minus"}}],
     "children":[{"name":"H1"},{"name":"H2"},{"name":"H3"},{"name":"Plus"},{"name":"Imm"},
       {"name":"ImmTimer","text":{"text":""}},{"name":"NoMoney"},{"name":"Minus"},{"name":"x2Image"},{"name":"x2Timer"}]},
    )" + characters() +
         R"(
    {"name":"Floor","tag":"Floor","position":[0,30,-40],"collider":{"size":[60,2,40]}},
    {"name":"Spawner","behaviours":[{"type":"CreateWoods","fields":{"woods":["templates/Log"]}}]},
    {"name":"Black","canvas":{},"active":false,"animator":{"controller":"Fade"}}],
  "templates":[{"name":"Log","tag":"Wood1","collider":{"size":[4,2,2]},"behaviours":[
    {"type":"MoveWoods","fields":{"speed":40}},{"type":"DestroyWoods"}]}]})";
}

class Flow : public ::testing::Test {
 protected:
  // Loads the scene but runs no frame, so each test runs its first one itself before it presses or
  // checks anything.
  Flow() : h(gameScene()) { h.load(); }
  void play() {
    // Empties the record of the menu's sounds, so that a later take would hold only those from the
    // press on.
    h.takeSounds();
    h.press("Play");
  }
  GameFixture h;
};

TEST_F(Flow, TheSceneOpensOnTheMenuUnderAClearingBlackPanel) {
  h.frames(1);
  EXPECT_TRUE(h.shown("Black"));
  EXPECT_TRUE(h.shown("MainMenu"));
  EXPECT_TRUE(h.shown("50CoinsForAds"));
  for (const char* hidden : {"LaneButtons", "Spawner", "UICanvas", "PauseCanvas", "LostCanvas", "Shop",
                             "BonusCanvas", "x2Image", "x2Timer", "SettingsCanvas"})
    EXPECT_FALSE(h.shown(hidden)) << hidden;
  EXPECT_EQ(h.engine().timeScale(), 1);
  EXPECT_TRUE(h.inPlay("Log").empty()) << "nothing spawns in the menu";
  // 0.6 s is 36 frames, enough to outlast the 0.5 s Clear clip whose event hides the panel.
  h.seconds(0.6);
  EXPECT_FALSE(h.shown("Black")) << "the end of the fade-out hides the panel";
  EXPECT_TRUE(h.shown("MainMenu"));
}

struct MusicCase {
  const char* stored;
  bool plays;
  friend std::ostream& operator<<(std::ostream& os, const MusicCase& c) {
    return os << "Music \"" << c.stored << "\"";
  }
};

class MenuMusic : public ::testing::TestWithParam<MusicCase> {};

TEST_P(MenuMusic, PlaysUnlessSwitchedOffAndGivesWayToTheGameMusic) {
  const MusicCase c = GetParam();
  GameFixture h(gameScene());
  h.load();
  // A case whose text is empty writes nothing, so the key stays unset. The value goes in after the
  // load but before the first frame.
  if (*c.stored) h.prefs().setString("Music", c.stored);
  h.frames(1);
  EXPECT_EQ(h.takeSounds(), c.plays ? std::vector<std::string>{"play:MenuSong"} : std::vector<std::string>{});
  h.press("Play");
  // The stop is expected even when the menu music never played. takeSounds() lists stops before
  // plays, so this does not prove which of the two came first.
  EXPECT_EQ(h.takeSounds(), c.plays ? (std::vector<std::string>{"stop:MenuSong", "play:GameSong"})
                                    : std::vector<std::string>{"stop:MenuSong"});
}

// The last two cases pin the match as case-sensitive: "No" silences the music while "no" leaves it
// playing.
INSTANTIATE_TEST_SUITE_P(, MenuMusic,
                         ::testing::Values(MusicCase{"", true}, MusicCase{"Yes", true},
                                           MusicCase{"No", false}, MusicCase{"no", true}));

TEST_F(Flow, StartingAGameShowsThePlayScreensAndStartsTheSpawners) {
  h.frames(1);
  play();
  for (const char* shown : {"BonusCanvas", "LaneButtons", "Spawner", "UICanvas"})
    EXPECT_TRUE(h.shown(shown)) << shown;
  for (const char* hidden : {"MainMenu", "PauseCanvas", "LostCanvas"})
    EXPECT_FALSE(h.shown(hidden)) << hidden;
  // Must be read before another frame runs, since a trigger is pending only until the animator's
  // next advance.
  EXPECT_TRUE(h.triggerPending("Main Camera", "StartGame"));
  h.frames(1);
  EXPECT_EQ(h.inPlay("Log").size(), 1u) << "the first log comes at once";
}

struct Loadout {
  const char* character;
  const char* weapon;
  // Listed in the order the test gathers them: by kCharacters, and after each character its
  // weapons by kWeapons.
  std::vector<std::string> shown;  // of the five characters and fifteen weapons
  friend std::ostream& operator<<(std::ostream& os, const Loadout& c) {
    return os << "\"" << c.character << "\" with \"" << c.weapon << "\"";
  }
};

class ChosenLoadout : public ::testing::TestWithParam<Loadout> {};

TEST_P(ChosenLoadout, ShowsTheChosenCharacterAndWeaponOnly) {
  const Loadout c = GetParam();
  GameFixture h(gameScene());
  h.load();
  // The choices are stored before the first frame and the press on Play; a case with an empty name
  // leaves its key unset.
  if (*c.character) h.prefs().setString("ChooseCharacter", c.character);
  if (*c.weapon) h.prefs().setString("ChooseWeapon", c.weapon);
  h.frames(1);
  h.press("Play");
  std::vector<std::string> shown;
  for (const char* ch : kCharacters) {
    if (h.shown(ch)) shown.push_back(ch);
    // shown() reads an object's own active flag, not its parent's, so a weapon counts even when
    // its character is hidden. That is why CatHammer turns up in cases where Cat does not.
    for (const char* w : kWeapons)
      if (h.shown(std::string(ch) + w)) shown.push_back(std::string(ch) + w);
  }
  EXPECT_EQ(shown, c.shown);
}

// The two choices fail differently. An unknown character leaves everything as it was, so Fox with
// a valid Axe changes nothing. A known character with an unknown weapon still swaps the character:
// Penguin replaces Duck, but no weapon is touched and DuckAxe keeps its flag.
INSTANTIATE_TEST_SUITE_P(
    , ChosenLoadout,
    ::testing::Values(
        // The hammers the choice does not name keep their scene state (Cat's is shown in the scene).
        Loadout{"Mole", "Slicer", {"CatHammer", "Mole", "MoleSlicer"}},
        Loadout{"Sheep", "Hammer", {"CatHammer", "Sheep", "SheepHammer"}},
        Loadout{"Cat", "Axe", {"Cat", "CatAxe", "CatHammer"}},
        // Nothing stored, or a name outside the tables: the scene's own state stands.
        Loadout{"", "", {"Duck", "DuckAxe", "CatHammer"}},
        Loadout{"Fox", "Axe", {"Duck", "DuckAxe", "CatHammer"}},
        Loadout{"Penguin", "Sword", {"DuckAxe", "CatHammer", "Penguin"}}));

TEST_F(Flow, PauseFreezesPlayAndResumeContinuesIt) {
  h.frames(1);
  play();
  h.seconds(0.5);
  // Half a second into the game only the first log is out, so index 0 names the same log before
  // and after the pause.
  const Vec3 log = h.inPlay("Log")[0].position();
  h.press("PauseButton");
  EXPECT_TRUE(h.shown("PauseCanvas"));
  EXPECT_EQ(h.engine().timeScale(), 0);
  // Runs 600 frames, but at time scale 0 they add no game time, so neither the log nor the spawner
  // may advance.
  h.seconds(10);
  EXPECT_EQ(h.inPlay("Log")[0].position(), log);
  EXPECT_EQ(h.inPlay("Log").size(), 1u) << "the spawner's wait stands still";
  h.press("ResumeButton");
  EXPECT_FALSE(h.shown("PauseCanvas"));
  EXPECT_EQ(h.engine().timeScale(), 1);
  h.frames(2);
  EXPECT_LT(h.inPlay("Log")[0].position().z, log.z);
}

TEST_F(Flow, AGameLostToMissedLogsEndsFrozenAndLeavingReloadsTheMenu) {
  h.frames(1);
  play();
  // Set once the game has started, and expected back as the text of ScoreLost on the game-over
  // screen.
  h.prefs().setInt("CurScore", 7);
  // Logs at 40 units per second miss the character (no strike) and land on the floor: three of them
  // take the three lives.
  for (int second = 0; second < 30 && h.shown("LaneButtons"); ++second) h.seconds(1);
  // The loop also ends after 30 s with the buttons still up, so this stops the test there instead
  // of checking an end that never came.
  ASSERT_FALSE(h.shown("LaneButtons")) << "the lane buttons go with the last life";
  // This is the name of the clip, Die; the controller calls the state itself Dying.
  EXPECT_EQ(h.state("Duck"), "Die");
  // 66 frames, enough for the 1 s Die clip to reach its event, OnDeathAnimComplete, which brings
  // up the game-over screen.
  h.seconds(1.1);
  EXPECT_TRUE(h.shown("LostCanvas"));
  EXPECT_TRUE(h.shown("x2Coins"));
  EXPECT_EQ(h.object("ScoreLost").text().text(), "7");
  EXPECT_EQ(h.engine().timeScale(), 0);
  const size_t frozen = h.inPlay("Log").size();
  h.seconds(20);
  EXPECT_EQ(h.inPlay("Log").size(), frozen) << "nothing spawns behind the game-over screen";

  h.press("Leave");
  EXPECT_TRUE(h.shown("Black"));
  EXPECT_EQ(h.engine().timeScale(), 1) << "restored before the fade starts";
  // Still the first load: leaving only starts the Darken clip, and the reload waits for that
  // clip's event.
  EXPECT_EQ(h.engine().loads(), 1);
  h.seconds(0.6);
  EXPECT_EQ(h.engine().loads(), 2) << "the end of the fade-in loads the scene again";
  // The reloaded scene needs a first frame of its own before its menu can be checked. The names
  // are looked up afresh, so these reads find the new objects.
  h.frames(1);
  EXPECT_TRUE(h.shown("MainMenu"));
  EXPECT_FALSE(h.shown("LostCanvas"));
  EXPECT_FALSE(h.shown("Spawner"));
  EXPECT_TRUE(h.inPlay("Log").empty());
}

// "PLAY AGAIN" is remembered by its own engine only: another engine that loads its scene meanwhile (a
// server checks games side by side) opens on its menu, and the engine it was pressed in starts a game.
TEST(FlowEngines, PlayAgainStartsTheNextGameOfItsOwnEngineOnly) {
  GameFixture again(gameScene()), other(gameScene());
  again.start();
  // Called directly because no button in this scene is bound to OnPlayAgain.
  again.call("StartStopGame", "StartGame", "OnPlayAgain");
  // The other engine starts between the call and the reload it leads to. A request shared by the
  // whole process would be picked up here and start a game in the wrong engine.
  other.start();
  other.frames(1);
  EXPECT_TRUE(other.shown("MainMenu"));
  EXPECT_FALSE(other.shown("Spawner")) << "no game starts in the other engine";
  again.seconds(0.6);
  // The reload has to have happened, or the checks below would read the old scene.
  ASSERT_EQ(again.engine().loads(), 2);
  again.frames(1);
  EXPECT_FALSE(again.shown("MainMenu"));
  EXPECT_TRUE(again.shown("Spawner")) << "the new scene started the game at once";
}

TEST_F(Flow, TheShopAndSettingsButtonsOpenTheirScreens) {
  h.frames(1);
  // Settings come first, while the menu is still up, because the shop button hides the menu that
  // holds both buttons.
  h.press("SettingsButton");
  EXPECT_TRUE(h.shown("SettingsCanvas"));
  h.press("ShopButton");
  EXPECT_FALSE(h.shown("MainMenu"));
  EXPECT_TRUE(h.shown("Shop"));
}

}  // namespace
}  // namespace ll::test
