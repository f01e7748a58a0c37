// LogFile — the game's log lines in a file beside the save.
#include "platform/desktop/LogFile.h"

#include <filesystem>

namespace ll {

// Keeps log lines in memory until begin(), then writes and flushes each one to the file, with one
// mutex guarding begin() and write(). Opening the file empties it, so waiting for begin() leaves
// an existing log whole when a launch never plays.
std::string LogFile::besideSave(const std::string& prefsPath) {
  return (std::filesystem::path(prefsPath).parent_path() / "lumberlanes.log").string();
}

LogFile::LogFile(const std::string& path, bool verbose) : path_(path), toTerminal_(verbose) {}

LogFile::~LogFile() {
  if (file_) std::fclose(file_);
  // With toTerminal_ set, write() has already printed the held lines, and printing them here would
  // double them.
  if (!begun_ && !toTerminal_) std::fputs(held_.c_str(), stderr);
}

void LogFile::begin() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (begun_) return;
  begun_ = true;
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  // A bare file name has no folder to make. An error left in `ec` is not checked: fopen then fails
  // and the lines go to the terminal.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  file_ = std::fopen(path_.c_str(), "w");
  if (file_) {
    std::fputs(held_.c_str(), file_);
    std::fflush(file_);
  } else {
    std::fprintf(stderr, "The log cannot be written to %s, so it goes here.\n", path_.c_str());
    if (!toTerminal_) std::fputs(held_.c_str(), stderr);
    toTerminal_ = true;
  }
  held_.clear();
}

void LogFile::write(const std::string& line) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!begun_) held_ += line + '\n';
  if (file_) {
    std::fprintf(file_, "%s\n", line.c_str());
    std::fflush(file_);  // a crash must not take the last lines with it
  }
  if (toTerminal_) std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace ll
