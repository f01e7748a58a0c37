// ReplayShelf — the player's replays, in `replays/` beside the save: the last 20 games and the best
// one, each written whole or not at all, as the save is.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/replay/Replay.h"

namespace ll {

class ReplayShelf {
 public:
  static constexpr int kKept = 20;

  // `log` hears a replay that could not be written; the game goes on without it.
  ReplayShelf(std::string folder, std::function<void(const std::string&)> log);

  // Writes the game as game-<n>.llr, n one past the newest there, lets the oldest beyond the last 20 go,
  // and makes it best.llr as well when its score beats the best kept.
  void keep(const Replay& replay);

  const std::string& folder() const { return folder_; }
  std::string bestPath() const { return folder_ + "/best.llr"; }
  bool hasBest() const { return haveBest_; }  // a best game is kept
  // The newest game's file, or "" when there is none yet.
  std::string latestPath() const;
  // Reads a replay file into `out`: "" when it can be played, else why not, in plain words (no such
  // file, unreadable, damaged, another format version).
  static std::string read(const std::string& path, Replay& out);
  // The folder beside a save.
  static std::string besideSave(const std::string& prefsPath);

 private:
  bool write(const std::string& path, const std::string& bytes);
  void scan();
  std::string gamePath(uint64_t number) const;

  std::string folder_;
  std::function<void(const std::string&)> log_;
  uint64_t newest_ = 0;  // the highest game number on the shelf
  bool haveBest_ = false;
  int32_t bestScore_ = 0;
};

}  // namespace ll
