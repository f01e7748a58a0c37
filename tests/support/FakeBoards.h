// FakeBoards — a board source the test sets by hand, for the leaderboard screen's tests.
#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/view/BoardSource.h"

namespace ll::test {

struct FakeBoards : BoardSource {
  int shown = 0;
  std::map<BoardWindow, BoardSnapshot> boards;
  std::vector<BoardWindow> asked;
  std::vector<int64_t> checking;
  bool away = false;
  std::string me;
  std::vector<std::string> names;  // as set, in order

  int shownCount() const override { return shown; }
  void refresh(BoardWindow window) override { asked.push_back(window); }
  BoardSnapshot board(BoardWindow window) const override {
    auto it = boards.find(window);
    return it == boards.end() ? BoardSnapshot{} : it->second;
  }
  std::vector<int64_t> pending() const override { return checking; }
  bool offline() const override { return away; }
  std::string name() const override { return me; }
  void setName(const std::string& name) override {
    names.push_back(name);
    me = name;
  }
};

// A board of `players` players scoring 1000, 990, ... with the player at `myRank` (0: not on it).
inline BoardSnapshot boardOf(int players, int myRank) {
  BoardSnapshot b;
  b.seen = true;
  auto entry = [&](int rank) {
    return BoardEntry{rank, rank == myRank ? "Me" : "P" + std::to_string(rank), 1000 - 10 * (rank - 1),
                      rank == myRank};
  };
  for (int r = 1; r <= std::min(players, 10); ++r) b.top.push_back(entry(r));
  if (myRank > 0) {
    b.ranked = true;
    b.rank = myRank;
    b.score = 1000 - 10 * (myRank - 1);
    for (int r = std::max(1, myRank - 2); r <= std::min(players, myRank + 2); ++r)
      b.around.push_back(entry(r));
  }
  return b;
}

}  // namespace ll::test
