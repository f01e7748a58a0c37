// The looks file is read strictly: the game's own file loads clean, and each fault names its key; the
// scene's names it gives must each be found in the scene they are for.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/Engine.h"
#include "game/GameBehaviours.h"
#include "platform/view/Looks.h"
#include "support/EngineHarness.h"
#include "support/TestSupport.h"

namespace ll {
namespace {

// Loads looks files from the source tree and from temporary folders, and compares the text that
// Looks::load and Looks::check return, where an empty string means no fault. load judges a file by
// itself; check then holds the names it gives for one scene against a World. Tests of check
// therefore load the scene first through LoadedScene, which bundles an engine with in-memory prefs
// and offline services.
TEST(Looks, TheGamesLooksLoadCleanAndOutlineTheLaneObjects) {
  Looks looks;
  EXPECT_EQ(Looks::load(Looks::besideScene(LL_SOURCE_DIR "/data/scenes/Game.json"), looks), "");
  EXPECT_GT(looks.shadow.size, 0);
  for (const char* tag : {"Wood1", "Rock1", "Coin1", "Heart"})
    EXPECT_NE(std::find(looks.rim.tags.begin(), looks.rim.tags.end(), tag), looks.rim.tags.end()) << tag;
  EXPECT_FALSE(looks.logBroken.colors.empty());
}

// Faults are matched by a fragment of the message, so its wording may change as long as the key
// stays in it. The text cut off after "shadow" cannot be parsed, so there the file's name is what
// must appear.
TEST(Looks, EachFaultNamesItsKeyAndAMissingFileKeepsTheDefaults) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"shadows": {}})", "top level: unknown key"},
      {R"({"shadow": {"radius": -1}})", "shadow.radius"},
      {R"({"coins": {"period": 0}})", "coins.period: must be more than 0"},
      {R"({"rockHit": {"shape": "cube"}})", "rockHit.shape"},
      {R"({"rim": {"color": "red"}})", "rim.color"},
      {R"({"shadow": )", "looks.json"},
      {R"({"play": {"Game": {"score": "Score"}}})", "play.Game: unknown key"},
      {R"({"play": {"Game": {"coinTags": "Coin1"}}})", "play.Game.coinTags"},
  };
  const std::string path = test::tempDir("looks") + "/looks.json";
  for (const auto& [text, fault] : cases) {
    // Opening the stream empties what the previous case left, and the temporary closes at once, so
    // load sees the complete text.
    std::ofstream(path) << text;
    Looks looks;
    // The second load runs only when the expectation fails, to print the message that was
    // returned.
    EXPECT_NE(Looks::load(path, looks).find(fault), std::string::npos)
        << text << " -> " << Looks::load(path, looks);
  }
  Looks defaults;
  EXPECT_EQ(Looks::load(test::tempDir("looks") + "/none.json", defaults), "");
  EXPECT_EQ(defaults.shadow.size, Looks{}.shadow.size);
}

// A scene loaded into an engine of its own, with the game's behaviours.
struct LoadedScene {
  // A failed load is reported but does not stop the test, since gtest's fatal ASSERT macros cannot
  // be used in a constructor.
  explicit LoadedScene(const std::string& path) {
    registerGameBehaviours();
    EngineDesc desc;
    desc.prefs = &prefs;
    desc.ads = &ads;
    desc.services = &services;
    engine = std::make_unique<Engine>(desc);
    SceneLoadResult loaded = engine->loadFile(path);
    EXPECT_TRUE(loaded.ok) << loaded.message();
  }
  test::MemoryPrefs prefs;
  OfflineAds ads;
  OfflineServices services;
  // Declared last so that it is destroyed first, while the prefs, ads and services whose addresses
  // it was given still exist.
  std::unique_ptr<Engine> engine;
};

// A scene whose objects were renamed, with the looks left behind, must not start with the view blind.
TEST(Looks, EveryNameTheGamesLooksGiveIsInItsScene) {
  Looks looks;
  ASSERT_EQ(Looks::load(LL_SOURCE_DIR "/data/looks.json", looks), "");
  // Without names for Game the check below would pass with nothing to look for, as the "Unlisted"
  // case in the next test shows.
  ASSERT_FALSE(looks.playOf("Game").scoreLabel.empty());
  for (const char* scene : {"Game", "Prototypes"}) {
    SCOPED_TRACE(scene);
    LoadedScene loaded(std::string(LL_SOURCE_DIR "/data/scenes/") + scene + ".json");
    EXPECT_EQ(looks.check(loaded.engine->world(), loaded.engine->sceneName()), "");
  }
}

// Score, the tag Label and the inactive Parts are all found, so being hidden is no fault. Coins
// and Gold are missing and give two lines, joined by a line break with none at the end. "Nowhere"
// goes unreported because only the names listed for the scene asked about are checked.
TEST(Looks, ANameThatNothingInTheSceneCarriesFailsNamingItsKey) {
  const std::string dir = test::tempDir("looks-names");
  std::ofstream(dir + "/T.json") << R"({"scene":"T","objects":[
    {"name":"Score","tag":"Label","text":{}},{"name":"Parts","active":false}]})";
  std::ofstream(dir + "/looks.json") << R"({"play":{
    "T":{"scoreLabel":"Score","coinsLabel":"Coins","logPieces":["Parts"],"heartTag":"Label","coinTags":["Gold"]},
    "Other":{"scoreLabel":"Nowhere"}}})";
  Looks looks;
  ASSERT_EQ(Looks::load(dir + "/looks.json", looks), "");
  LoadedScene loaded(dir + "/T.json");
  EXPECT_EQ(looks.check(loaded.engine->world(), "T"),
            "looks.json: play.T.coinsLabel: no object in the scene is named \"Coins\"\n"
            "looks.json: play.T.coinTags: no object in the scene is tagged \"Gold\"");
  EXPECT_EQ(looks.check(loaded.engine->world(), "Unlisted"), "") << "a scene without names has none to miss";
}

}  // namespace
}  // namespace ll
