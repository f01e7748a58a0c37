// LogFile — the game's log lines in a file beside the save.
#include "platform/desktop/LogFile.h"

#include <filesystem>

namespace ll {

std::string LogFile::besideSave(const std::string& prefsPath) {
  return (std::filesystem::path(prefsPath).parent_path() / "lumberlanes.log").string();
}

LogFile::LogFile(const std::string& path, bool verbose) : path_(path), toTerminal_(verbose) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  file_ = std::fopen(path.c_str(), "w");
  if (file_) return;
  toTerminal_ = true;
  std::fprintf(stderr, "The log cannot be written to %s, so it goes here.\n", path.c_str());
}

LogFile::~LogFile() {
  if (file_) std::fclose(file_);
}

void LogFile::write(const std::string& line) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (file_) {
    std::fprintf(file_, "%s\n", line.c_str());
    std::fflush(file_);  // a crash must not take the last lines with it
  }
  if (toTerminal_) std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace ll
