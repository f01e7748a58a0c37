// LogFile — where the game's log lines go on the desktop: a file beside the save ("lumberlanes.log",
// begun afresh at each launch that plays) rather than over the player's terminal, and the terminal too
// with --verbose. A file that cannot be written leaves the lines on the terminal. Lines may come from
// any thread (a save failing on its writer's).
#pragma once
#include <cstdio>
#include <mutex>
#include <string>

namespace ll {

class LogFile {
 public:
  // The log's place for a save at `prefsPath`: the same folder.
  static std::string besideSave(const std::string& prefsPath);

  // Lines are held until begin(): the file may still be the log of a game playing on this save.
  LogFile(const std::string& path, bool verbose);
  ~LogFile();  // held lines of a launch that never began go to the terminal
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // This launch plays: the file starts afresh with the lines held so far.
  void begin();
  void write(const std::string& line);
  bool open() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  bool begun_ = false, toTerminal_ = false;
  std::string held_;  // lines before begin()
  std::mutex mutex_;
};

}  // namespace ll
