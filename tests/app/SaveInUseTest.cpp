// SaveInUseTest — the front ends keep off a save that another game is playing on, or may be, or that
// cannot be a save, and what the last frame earned reaches the save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/save/PrefStore.h"
#include "game/GameBehaviours.h"
#include "support/TestSupport.h"

namespace ll::test {
namespace {

// Runs the sim and the bot through runApp while a live PrefStore holds the same save, and expects
// exit code 2, one exact sentence on err and nothing on out. The sim's input would set Money to 0,
// so the 7 that survives shows the refusal came before any command ran. Each PrefStore lives for
// one pass of the loop, which frees the save for the next pass. A fresh store then reads the value
// back from the file, and the refused sim command succeeds.
TEST(SaveInUse, SimAndBotRefuseItWithOneSentenceAndLeaveItAlone) {
  const std::string prefs = tempDir("in-use") + "/prefs.dat";
  const std::string scene = sourcePath("tests/app/fixtures/Console.json");
  const std::vector<std::vector<std::string>> runs = {
      {"sim", "--scene", scene, "--prefs", prefs},
      {"bot", "--scene", scene, "--prefs", prefs, "--games", "1"},
  };
  for (const auto& args : runs) {
    SCOPED_TRACE(args[0]);
    PrefStore playing(prefs);
    playing.setInt("Money", 7);
    playing.flush();
    std::istringstream in("set Money 0\n");
    std::ostringstream out, err;
    EXPECT_EQ(runApp(args, in, out, err), 2);
    EXPECT_EQ(err.str(), "Another Lumber Lanes is already playing on the save " + prefs +
                             "; close it first, or pass --prefs with another file.\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(playing.getInt("Money"), 7);
  }
  EXPECT_EQ(PrefStore(prefs).getInt("Money"), 7);

  std::istringstream in("frames 1\n");
  std::ostringstream out, err;
  EXPECT_EQ(runApp(runs[0], in, out, err), 0) << "once the game has gone: " << err.str();
}

// Another process holding the services file's old lock decided nothing: one lock is the whole save's, and
// the game that plays saves its achievements and best scores.
TEST(SaveInUse, TheServicesFileHasNoLockOfItsOwn) {
  const std::string prefs = tempDir("one-lock") + "/p.dat";
  const int held = ::open((prefs + ".services.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  std::istringstream in;
  std::ostringstream out, err;
  const std::vector<std::string> args = {"bot",     "--scene",    sourcePath("data/scenes/Game.json"),
                                         "--prefs", prefs,        "--games",
                                         "2",       "--reaction", "0"};
  EXPECT_EQ(runApp(args, in, out, err), 0) << err.str();
  ::close(held);
  EXPECT_TRUE(std::filesystem::exists(prefs + ".services")) << "the winner's best scores were not saved";
}

// What is at a save named on purpose is never touched, and no game runs on it: one plain sentence, exit 2.
TEST(SaveInUse, SimAndBotRefuseASaveThatIsNotOursOrCannotBeLocked) {
  namespace fs = std::filesystem;
  const std::string scene = sourcePath("tests/app/fixtures/Console.json");
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    std::string says;
  };
  const Case cases[] = {
      {"a folder", [](const std::string& at) { fs::create_directory(at); },
       "cannot be used (it is a folder)"},
      {"a pipe", [](const std::string& at) { ::mkfifo(at.c_str(), 0644); }, "cannot be used (it is a pipe)"},
      {"a folder in the lock's place", [](const std::string& at) { fs::create_directories(at + ".lock"); },
       "cannot be locked"},
  };
  for (const Case& c : cases) {
    for (const char* command : {"sim", "bot"}) {
      SCOPED_TRACE(std::string(c.name) + ", " + command);
      const std::string prefs = tempDir("not-a-save") + "/prefs.dat";
      c.make(prefs);
      const fs::file_type type = fs::symlink_status(prefs).type();
      std::istringstream in("frames 1\n");
      std::ostringstream out, err;
      std::vector<std::string> args = {command, "--scene", scene, "--prefs", prefs};
      if (args[0] == "bot") args.insert(args.end(), {"--games", "1"});
      EXPECT_EQ(runApp(args, in, out, err), 2);
      const std::string said = err.str();
      EXPECT_EQ(said.find("The save " + prefs + " " + c.says), 0u) << said;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
      EXPECT_EQ(fs::symlink_status(prefs).type(), type);
      EXPECT_FALSE(fs::exists(prefs + ".services"));
    }
  }
}

// The console's `ads watch` then `quit`: the reward was queued for the next frame, which never came.
TEST(SaveInUse, ARewardEarnedInTheLastFrameIsSaved) {
  const std::string prefs = tempDir("last-frame") + "/prefs.dat";
  std::istringstream in(
      "frames 2\nads load 1 ok\nframes 1\npress-op StartGame.OnCoinsForAds\nframes 1\nads watch\nquit\n");
  std::ostringstream out, err;
  EXPECT_EQ(runApp({"sim", "--scene", sourcePath("data/scenes/Game.json"), "--prefs", prefs}, in, out, err),
            0)
      << err.str();
  EXPECT_EQ(PrefStore(prefs).getInt("Money"), 50) << out.str();
}

}  // namespace
}  // namespace ll::test
