// FakeBoards — a services display the test sets by hand, for the leaderboard screen's tests.
#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/standin/DisplayName.h"
#include "platform/standin/ServicesDisplay.h"

namespace ll::test {

// Stands in for the services behind the leaderboard screen: a test fills the public fields, the
// screen reads them through the ServicesDisplay overrides, and the test then looks at what was
// asked for or renamed. Boards are kept per window under this one leaderboard name, and `boardOf`
// makes their contents. Fields set by hand do not move `changes`; `setName` does so itself.
inline constexpr const char* kFakeBoard = "leaderboard-the-best-woodcutters";

struct FakeBoards : ServicesDisplay {
  int shown = 0;
  uint64_t changes = 1;  // bump after a change made by hand
  bool world = true;
  std::map<LeaderboardWindow, Leaderboard> boards;
  std::vector<LeaderboardWindow> asked;
  std::vector<PendingScore> checking;
  bool away = false;
  std::string me;
  std::vector<std::string> names;  // as set, in order

  uint64_t revision() const override { return changes; }
  bool online() const override { return world; }
  int leaderboardShown() const override { return shown; }
  std::vector<std::string> unlocked() const override { return {}; }
  size_t unlockedCount() const override { return 0; }
  // Only records the window: no board arrives and the revision stays, so the test decides when an
  // answer comes.
  void refresh(const std::string&, LeaderboardWindow window) override { asked.push_back(window); }
  Leaderboard board(const std::string& leaderboard, LeaderboardWindow window) const override {
    auto it = boards.find(window);
    return it == boards.end() || leaderboard != kFakeBoard ? Leaderboard{} : it->second;
  }
  bool offline() const override { return away; }
  std::vector<PendingScore> pending() const override { return checking; }
  std::string name() const override { return me; }
  // A name that `displayName` turns down changes nothing; otherwise the form it returns is stored,
  // not the text given.
  bool setName(const std::string& name) override {
    const auto kept = displayName(name);
    if (!kept) return false;
    names.push_back(*kept);
    me = *kept;
    ++changes;
    return true;
  }
};

// A board of `players` players scoring 1000, 990, ... with the player at `myRank` (0: not on it).
inline Leaderboard boardOf(int players, int myRank) {
  Leaderboard b;
  b.seen = true;
  // Ten points fewer per rank: rank 3 scores 1000 - 10 * 2 = 980.
  auto entry = [&](int rank) {
    return LeaderboardEntry{rank, "id" + std::to_string(rank),
                            rank == myRank ? "Me" : "P" + std::to_string(rank), 1000 - 10 * (rank - 1),
                            rank == myRank};
  };
  for (int r = 1; r <= std::min(players, 10); ++r) b.top.push_back(entry(r));
  if (myRank > 0) {
    b.me = entry(myRank);
    // Two ranks either side, cut at the ends: rank 2 of 5 gives 1 to 4.
    for (int r = std::max(1, myRank - 2); r <= std::min(players, myRank + 2); ++r)
      b.around.push_back(entry(r));
  }
  return b;
}

}  // namespace ll::test
