// SaveInUseTest — the front ends keep off a save that another game is playing on.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/save/PrefStore.h"
#include "support/TestSupport.h"

namespace ll::test {
namespace {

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

}  // namespace
}  // namespace ll::test
