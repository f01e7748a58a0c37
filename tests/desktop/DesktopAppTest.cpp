// DesktopAppTest — what `play` settles before it has a window.
#include "platform/desktop/DesktopApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "desktop/DesktopFixtures.h"
#include "engine/replay/ReplayFile.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/PrefStore.h"
#include "game/GameBehaviours.h"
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

// A replay that cannot be shown, and a speed out of range, are refused before any window, as bad options
// are: exit 2, and nothing of the save beside it touched.
TEST(DesktopApp, PlayRefusesAReplayItCannotShowAndASpeedOutOfRange) {
  registerGameBehaviours();
  const std::string dir = tempDir("play-bad-replay");
  const std::string scene = sourcePath("data/scenes/Game.json");
  const std::string good = shortBotReplay(dir);
  const std::string bytes = AtomicFile(good).read().bytes;
  ASSERT_FALSE(bytes.empty());
  std::string flipped = bytes, otherVersion = bytes;
  flipped[bytes.size() / 2] = static_cast<char>(flipped[bytes.size() / 2] ^ 0x10);
  otherVersion[4] = static_cast<char>(ReplayFile::kVersion + 1);
  auto file = [&dir](const std::string& name, const std::string& content) {
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  };
  const struct {
    const char* what;
    std::vector<std::string> args;
  } cases[] = {
      {"no such file", {"--replay", dir + "/none.llr"}},
      {"cut short", {"--replay", file("cut.llr", bytes.substr(0, bytes.size() / 2))}},
      {"a bit flipped", {"--replay", file("flipped.llr", flipped)}},
      {"another format version", {"--replay", file("version.llr", otherVersion)}},
      {"not a replay at all", {"--replay", file("text.llr", "hello")}},
      {"another scene", {"--replay", good, "--scene", sourcePath("data/scenes/Prototypes.json")}},
      {"too fast", {"--replay", good, "--speed", "9"}},
      {"too slow", {"--replay", good, "--speed", "0.1"}},
      {"not a number", {"--replay", good, "--speed", "fast"}},
      {"a speed with no replay", {"--speed", "2"}},
  };
  const std::string prefs = dir + "/save/prefs.dat";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = c.args;
    if (std::find(args.begin(), args.end(), "--scene") == args.end())
      args.insert(args.end(), {"--scene", scene});
    args.insert(args.end(), {"--prefs", prefs});
    EXPECT_EQ(runDesktop(args), 2);
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/save")) << "no save, log or shelf was opened";
}

}  // namespace
}  // namespace ll::test
