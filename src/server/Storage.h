// Storage — what the server keeps: players, achievements, submissions with their replays, and the
// boards' best scores per window.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ll {

enum class BoardWindow { day, week, all };

struct Submission {
  std::string id;  // the client's UUID
  std::string player;
  std::string leaderboard;
  int64_t score = 0;
  int64_t received = 0;  // seconds since 1970, UTC
  std::string status;    // "pending" | "verified" | "rejected"
  std::string reason;    // why it was rejected
  std::string replay;    // only when asked for
};

struct BoardEntry {
  int64_t rank = 0;
  std::string player, name;
  int64_t score = 0;
};

struct Standing {
  int64_t rank = 0;
  int64_t score = 0;
};

// One window of one board: the window that starts at `start` (0 for all time).
struct BoardSlice {
  std::string leaderboard;
  BoardWindow window = BoardWindow::all;
  int64_t start = 0;
};

class Storage {
 public:
  virtual ~Storage() = default;
  // Every call may throw StorageUnavailable (the database is away): nothing was changed.
  virtual void ping() = 0;  // returns when the database answers
  virtual void addPlayer(const std::string& id, const std::string& tokenHash, int64_t now) = 0;
  // The player whose token hashes to `tokenHash`, with the hash as stored for a constant-time compare.
  virtual std::optional<std::pair<std::string, std::string>> playerByToken(const std::string& tokenHash) = 0;
  virtual void setName(const std::string& player, const std::string& name) = 0;
  // Keeps the highest percent ever reported; returns it.
  virtual double reportProgress(const std::string& player, const std::string& achievement, double percent,
                                int64_t now) = 0;
  // Stores a new pending submission, or returns the one already stored under its id unchanged.
  virtual Submission addSubmission(const Submission& submission) = 0;
  virtual std::optional<Submission> submission(const std::string& id, bool withReplay) = 0;
  // Pending submissions, oldest first, skipping the ids in `skip` (those already being checked).
  virtual std::vector<std::string> pending(size_t limit, const std::vector<std::string>& skip) = 0;
  // A pending submission becomes verified (and enters its boards' day, week and all-time windows of its
  // receipt) or rejected. A submission already settled stays as it was.
  virtual void settle(const std::string& id, bool verified, const std::string& reason) = 0;
  // The best scores of a window ranked from the first. Equal scores rank by who reached them first.
  virtual std::vector<BoardEntry> top(const BoardSlice& slice, int64_t limit) = 0;
  virtual std::optional<Standing> standing(const BoardSlice& slice, const std::string& player) = 0;
  // `limit` entries with the player near the middle; none when the player has no score there.
  virtual std::vector<BoardEntry> around(const BoardSlice& slice, const std::string& player,
                                         int64_t limit) = 0;
};

// "sqlite:FILE" or "postgresql://..." (also "postgres://..."); throws StorageUnavailable when it cannot
// be opened, std::invalid_argument for anything else.
std::unique_ptr<Storage> openStorage(const std::string& url);

}  // namespace ll
