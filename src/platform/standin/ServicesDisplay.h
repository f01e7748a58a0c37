// ServicesDisplay — what the game-services screens read from the client: a leaderboard by window (its
// top, the player's place and neighbours), the player's name, scores still being checked, whether the
// server answered, the achievements unlocked, and each time the game asked for the leaderboard screen.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ll {

// The current UTC day, the current ISO week (from Monday 00:00 UTC), or all time.
enum class LeaderboardWindow { kDay, kWeek, kAll };

inline const char* leaderboardWindowName(LeaderboardWindow window) {
  return window == LeaderboardWindow::kDay ? "day" : window == LeaderboardWindow::kWeek ? "week" : "all";
}

struct LeaderboardEntry {
  int64_t rank = 0;    // 1 for the best; equal scores rank by who reached them first
  std::string player;  // the server's id of the player ("" on this device's own board)
  std::string name;    // as its player chose it, "" for none; text to show, never to interpret
  int64_t score = 0;
  bool me = false;  // this installation's player
};

struct Leaderboard {
  std::vector<LeaderboardEntry> top;     // from rank 1, at most ServicesDisplay::kTop
  std::vector<LeaderboardEntry> around;  // the player's neighbours with the player among them; empty when the
                                         // player has no score in this window
  std::optional<LeaderboardEntry> me;    // the player's own rank and score in this window
  bool seen = false;                     // read at least once: until then there is nothing to show
  bool loading = false;                  // a fresh read is on its way; the entries are the last ones seen
};

// A score of this installation's that is not on the boards (yet).
struct PendingScore {
  enum class State {
    kUnsent,    // kept on this device until the server can be reached
    kChecking,  // the server has it and is replaying its game ("checking…")
    kRejected,  // its replay did not reproduce it: it never enters a board
  };
  std::string leaderboard;
  int64_t score = 0;
  State state = State::kUnsent;
  std::string reason;  // the server's words for a rejection
};

// Every call is made on the game thread and answers at once from what the client holds; reads from the
// server happen behind it, and `revision()` moves when they arrive.
class ServicesDisplay {
 public:
  static constexpr size_t kTop = 10;    // entries read from the top
  static constexpr size_t kAround = 5;  // entries read around the player, the player in the middle

  virtual ~ServicesDisplay() = default;

  // Moves whenever anything below changes: a screen copies what it shows again only then.
  virtual uint64_t revision() const = 0;

  // True when the boards are the world's, from a server; false: this device's own best alone.
  virtual bool online() const = 0;
  // How many times the game has asked for the leaderboard screen: a change means open it.
  virtual int leaderboardShown() const = 0;
  // The achievements unlocked (reported at 100 percent), in no particular order.
  virtual std::vector<std::string> unlocked() const = 0;
  virtual size_t unlockedCount() const = 0;  // only grows: a cheap way to see a new unlock

  // Asks for a fresh read of one window of a board (the screen opening, a tab chosen); until it comes,
  // `board` answers the last one seen, marked loading.
  virtual void refresh(const std::string& leaderboard, LeaderboardWindow window) = 0;
  virtual Leaderboard board(const std::string& leaderboard, LeaderboardWindow window) const = 0;
  // True when the server could not be reached the last time it was asked: the boards are the last seen.
  virtual bool offline() const = 0;
  // The scores not on the boards yet, oldest first, and the rejected ones of this session.
  virtual std::vector<PendingScore> pending() const = 0;

  // The player's display name, "" until one is chosen.
  virtual std::string name() const = 0;
  // Trimmed and checked (1 to 20 printable characters): false, and nothing changes, when it cannot be a
  // name. A name is kept on this device and reaches the server when it can.
  virtual bool setName(const std::string& name) = 0;
};

}  // namespace ll
