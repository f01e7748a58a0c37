// The looks file is read strictly: the game's own file loads clean, and each fault names its key.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/view/Looks.h"
#include "support/TestSupport.h"

namespace ll {
namespace {

TEST(Looks, TheGamesLooksLoadCleanAndOutlineTheLaneObjects) {
  Looks looks;
  EXPECT_EQ(Looks::load(Looks::besideScene(LL_SOURCE_DIR "/data/scenes/Game.json"), looks), "");
  EXPECT_GT(looks.shadow.size, 0);
  for (const char* tag : {"Wood1", "Rock1", "Coin1", "Heart"})
    EXPECT_NE(std::find(looks.rim.tags.begin(), looks.rim.tags.end(), tag), looks.rim.tags.end()) << tag;
  EXPECT_FALSE(looks.logBroken.colors.empty());
}

TEST(Looks, EachFaultNamesItsKeyAndAMissingFileKeepsTheDefaults) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"shadows": {}})", "top level: unknown key"},
      {R"({"shadow": {"radius": -1}})", "shadow.radius"},
      {R"({"coins": {"period": 0}})", "coins.period: must be more than 0"},
      {R"({"rockHit": {"shape": "cube"}})", "rockHit.shape"},
      {R"({"rim": {"color": "red"}})", "rim.color"},
      {R"({"shadow": )", "looks.json"},
  };
  const std::string path = test::tempDir("looks") + "/looks.json";
  for (const auto& [text, fault] : cases) {
    std::ofstream(path) << text;
    Looks looks;
    EXPECT_NE(Looks::load(path, looks).find(fault), std::string::npos)
        << text << " -> " << Looks::load(path, looks);
  }
  Looks defaults;
  EXPECT_EQ(Looks::load(test::tempDir("looks") + "/none.json", defaults), "");
  EXPECT_EQ(defaults.shadow.size, Looks{}.shadow.size);
}

}  // namespace
}  // namespace ll
