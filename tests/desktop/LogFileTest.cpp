// The desktop's log: the game's lines land in a file beside the save, started afresh at each launch; a
// folder that cannot be written sends them to the terminal instead of losing them.
#include "platform/desktop/LogFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/TestSupport.h"

namespace ll {
namespace {

// Each test drives a LogFile through write(), begin() and its destructor, then reads the outcome
// from disk or from captured stderr. Lines written before begin() are held until it settles where
// they go: to the file, which it empties first, or to stderr if the file cannot be opened. A log
// destroyed without begin() sends its held lines to stderr and leaves the file alone, so the order
// of the calls and the scopes around the logs are part of what is tested.
std::string contents(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(LogFile, LinesGoToAFileBesideTheSaveBegunAfreshEachLaunch) {
  const std::string dir = test::tempDir("log");
  const std::string path = LogFile::besideSave(dir + "/saves/prefs");
  EXPECT_EQ(path, dir + "/saves/lumberlanes.log");
  {
    LogFile log(path, false);
    log.write("Удачно вошёл!");
    log.begin();
    ASSERT_TRUE(log.open());
    log.write("HandleAdLoaded event received");
    EXPECT_EQ(contents(path), "Удачно вошёл!\nHandleAdLoaded event received\n")
        << "each line on disk at once";
  }
  // The first log is closed by the end of its block, so two logs never hold the same path open
  // here.
  LogFile next(path, true);
  next.begin();
  next.write("again");
  EXPECT_EQ(contents(path), "again\n");
}

TEST(LogFile, ALaunchThatNeverBeginsLeavesTheFileAndTellsTheTerminal) {
  const std::string path = test::tempDir("log") + "/lumberlanes.log";
  // The temporary stream closes at the end of the statement, so its line is on disk before the log
  // exists.
  std::ofstream(path) << "the playing game's lines\n";
  testing::internal::CaptureStderr();
  {
    // The block ends before the capture is read because, with no begin(), the held line comes out
    // only on destruction.
    LogFile refused(path, false);
    refused.write("Another Lumber Lanes is already playing");
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Another Lumber Lanes is already playing\n");
  EXPECT_EQ(contents(path), "the playing game's lines\n");
}

TEST(LogFile, AFolderThatCannotBeWrittenLeavesTheLinesOnTheTerminal) {
  const std::string dir = test::tempDir("log");
  // A plain file in the folder's place makes the path impossible to open, whatever rights the user
  // running the test has.
  std::ofstream(dir + "/taken") << "a file where the folder should be";
  LogFile log(dir + "/taken/lumberlanes.log", false);
  // Written before the capture starts, so finding it in the captured text proves it was held until
  // begin().
  log.write("Удачно вошёл!");
  testing::internal::CaptureStderr();
  log.begin();
  EXPECT_FALSE(log.open());
  log.write("HandleAdLoaded event received");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "The log cannot be written to " + dir +
                "/taken/lumberlanes.log, so it goes here.\nУдачно вошёл!\nHandleAdLoaded event received\n");
}

}  // namespace
}  // namespace ll
