// BoardSource — what the leaderboard screen reads from a services client that keeps shared boards: the
// boards of each window as last seen, the scores still being checked, the player's name, and whether the
// server can be reached. The screen only reads and asks; the client does the talking behind it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ll {

enum class BoardWindow { kDay, kWeek, kAll };

struct BoardEntry {
  int64_t rank = 0;
  std::string name;  // as the player set it, "" when never set
  int64_t score = 0;
  bool me = false;
};

struct BoardSnapshot {
  bool seen = false;               // a board of this window has arrived at least once
  std::vector<BoardEntry> top;     // from rank 1, at most 10
  std::vector<BoardEntry> around;  // the player and the ranks next to theirs, when outside the top
  bool ranked = false;             // the player has a score in this window
  int64_t rank = 0, score = 0;     // theirs, when ranked
};

class BoardSource {
 public:
  virtual ~BoardSource() = default;
  // How many times the game asked for the leaderboard screen: the screen opens when it moves.
  virtual int shownCount() const = 0;
  // Asks for a fresh board of the window; it arrives in a later snapshot.
  virtual void refresh(BoardWindow window) = 0;
  virtual BoardSnapshot board(BoardWindow window) const = 0;
  // The player's scores sent but not yet verified or rejected, newest last.
  virtual std::vector<int64_t> pending() const = 0;
  // True while the last call to the server failed: what is shown is the last board seen.
  virtual bool offline() const = 0;
  virtual std::string name() const = 0;
  // A new display name; the client sends it (and keeps it until the server has it).
  virtual void setName(const std::string& name) = 0;
};

}  // namespace ll
