// DesktopAppTest — what `play` settles before it has a window.
#include "platform/desktop/DesktopApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/save/PrefStore.h"
#include "platform/desktop/LogFile.h"
#include "platform/view/NoticeScreen.h"
#include "support/TestSupport.h"

namespace ll::test {
namespace {

// The save is settled before anything else: without a display the refusal is open()'s own answer, with
// one the window shows it; either way the playing game's save and log are untouched.
TEST(DesktopApp, ASaveInUseIsRefusedFirstOfAll) {
  const std::string prefs = tempDir("play-in-use") + "/prefs.dat";
  PrefStore playing(prefs);
  playing.setInt("Money", 7);
  const std::string log = LogFile::besideSave(prefs);
  std::ofstream(log) << "the playing game's lines\n";
  DesktopOptions options;
  options.prefs = prefs;
  options.scene = sourcePath("data/scenes/Game.json");
  DesktopApp app(options);
  const std::string said = app.open();
  EXPECT_TRUE(app.refused());
  EXPECT_EQ(said.empty() ? app.notice().text() : said,
            "Another Lumber Lanes is already playing on the save " + prefs +
                "; close it first, or pass --prefs with another file.");
  EXPECT_EQ(playing.getInt("Money"), 7);
  std::ifstream kept(log);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the playing game's lines\n")
      << "the refused launch leaves the playing game's log alone";
}

// `play` stops as `sim` and `bot` do, before a window: exit 2 and one sentence, the folder untouched.
TEST(DesktopApp, PlayRefusesASaveThatIsAFolder) {
  const std::string prefs = tempDir("play-folder") + "/prefs.dat";
  std::filesystem::create_directory(prefs);
  EXPECT_EQ(runDesktop({"--prefs", prefs, "--scene", sourcePath("data/scenes/Game.json")}), 2);
  EXPECT_TRUE(std::filesystem::is_directory(prefs));
}

}  // namespace
}  // namespace ll::test
