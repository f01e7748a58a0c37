// LogFile — where the game's log lines go on the desktop: a file beside the save ("lumberlanes.log",
// begun afresh at each launch) rather than over the player's terminal, and the terminal too with
// --verbose. A file that cannot be written leaves the lines on the terminal. Lines may come from any
// thread (a save failing on its writer's).
#pragma once
#include <cstdio>
#include <mutex>
#include <string>

namespace ll {

class LogFile {
 public:
  // The log's place for a save at `prefsPath`: the same folder.
  static std::string besideSave(const std::string& prefsPath);

  LogFile(const std::string& path, bool verbose);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  void write(const std::string& line);
  bool open() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  bool toTerminal_ = false;
  std::mutex mutex_;
};

}  // namespace ll
