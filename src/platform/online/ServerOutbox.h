// ServerOutbox — what the server's client keeps in its file, and the file's format: the installation's
// account, the chosen name, the achievements the server unlocked, the reports not sent yet and the
// scores the server is still checking.
#pragma once
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/GameServices.h"
#include "host/Ids.h"

namespace ll {

struct OutboxReport {
  enum class Kind { kAchievement, kScore, kName };
  Kind kind = Kind::kAchievement;
  std::string id;          // the achievement or the leaderboard; the name for kName
  std::string submission;  // a score's own id, made once and sent with every attempt
  std::string replay;      // a score's game as its replay file; "" while that game is still on
  double value = 0;        // the percent, or the score
  // Not kept in the file: the game's result handler, until the first attempt says how it went, and
  // which report this is to the client.
  BehaviourId owner;
  GameServices::Done done;
  uint64_t serial = 0;
};

// A score the server took and is replaying.
struct OutboxCheck {
  std::string submission, leaderboard;
  int64_t score = 0;
};

struct ServerOutbox {
  std::string player, token;  // the account, empty until the server made one
  std::string name;           // chosen on this device, "" for none
  std::set<std::string> unlocked;
  std::deque<OutboxReport> reports;  // oldest first
  std::vector<OutboxCheck> checking;

  // The whole file, sealed. A score whose game is still on is left out: without its replay it cannot
  // be sent, and a process that ends before that game does never finishes it.
  void write(std::string& text) const;
  // "" when `text` is a whole file, and this holds it; else what is wrong, and this is left empty.
  std::string read(const std::string& text);

  // Whether an identifier can go into a line of the file and a path or query of the server's.
  static bool plainId(const std::string& id);

 private:
  bool readLine(std::string_view line);
};

}  // namespace ll
