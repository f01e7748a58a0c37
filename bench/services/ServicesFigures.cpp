// ServicesFigures — a board of many players in the server's storage, and how long its three reads take:
// the top 10, the 10 around a player, and a player's own rank (p50 and p99 over random players).
// Usage: ll_services_figures --db sqlite:FILE|postgresql://... [--players N] [--samples N] [--redis FILE]
// The board is seeded once (a database that already holds it is reused); run by bench/services/run.sh.
// --redis FILE also writes the same board as Redis commands (a sorted set "board" whose members are the
// players' numbers, 12 digits; equal scores ordered by who reached them first) for `redis-cli --pipe`,
// and prints a few players' ranks to compare with Redis's (bench/services/redis.sh).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "server/SqlStorage.h"

namespace {

constexpr const char* kBoard = "leaderboard-the-best-woodcutters";
using Clock = std::chrono::steady_clock;

// Players and their all-time bests in batches of multi-row inserts, each batch its own transaction.
void seed(ll::SqlBackend& db, int64_t players) {
  std::mt19937_64 random(7);
  constexpr int64_t kBatch = 500;
  for (int64_t first = 0; first < players; first += kBatch) {
    const int64_t n = std::min(kBatch, players - first);
    std::string people = "INSERT INTO players (id, token_hash, name, created) VALUES ";
    std::string bests = "INSERT INTO bests (leaderboard, span, since, player, score, reached) VALUES ";
    std::vector<ll::SqlValue> a, b;
    for (int64_t i = 0; i < n; ++i) {
      const std::string id = "seed-" + std::to_string(first + i);
      const size_t pa = a.size(), pb = b.size();
      people += (i ? "," : "") + std::string("($") + std::to_string(pa + 1) + ",$" + std::to_string(pa + 2) +
                ",$" + std::to_string(pa + 3) + ",0)";
      a.insert(a.end(), {id, "hash-" + id, "Player " + std::to_string(first + i)});
      bests += (i ? "," : "") + std::string("('") + kBoard + "','all',0,$" + std::to_string(pb + 1) + ",$" +
               std::to_string(pb + 2) + ",$" + std::to_string(pb + 3) + ")";
      b.insert(b.end(), {id, static_cast<int64_t>(random() % 100000), first + i});
    }
    db.transact([&](ll::SqlSession& s) {
      s.run(people, a);
      s.run(bests, b);
    });
  }
}

// The score bands the server keeps as bests change, counted afresh for a seeded board.
void countBands(ll::SqlBackend& db) {
  db.transact([](ll::SqlSession& s) {
    s.run("DELETE FROM score_bands");
    s.run(
        "INSERT INTO score_bands (leaderboard, span, since, band, players) SELECT leaderboard, span, since, "
        "score / 1024, COUNT(*) FROM bests GROUP BY leaderboard, span, since, score / 1024");
  });
}

// The composite score keeps equal scores in the order they were reached: the board's own tie rule.
void writeRedisBoard(ll::SqlBackend& db, const std::string& path, int64_t players) {
  std::ofstream out(path, std::ios::binary);
  auto bulk = [&out](const std::string& text) { out << '$' << text.size() << "\r\n" << text << "\r\n"; };
  constexpr int64_t kBatch = 1000, kReachedSpan = int64_t{1} << 21;
  for (int64_t first = 0; first < players; first += kBatch) {
    std::vector<ll::SqlRow> rows;
    db.transact([&](ll::SqlSession& s) {
      rows = s.run("SELECT reached, score FROM bests WHERE span = 'all' AND reached >= $1 AND reached < $2",
                   {first, first + kBatch});
    });
    out << '*' << 2 + 2 * rows.size() << "\r\n";
    bulk("ZADD");
    bulk("board");
    for (const ll::SqlRow& row : rows) {
      const int64_t reached = std::stoll(row.at(0)), score = std::stoll(row.at(1));
      char member[16];
      std::snprintf(member, sizeof member, "%012lld", static_cast<long long>(reached));
      bulk(std::to_string(score * kReachedSpan + (kReachedSpan - 1 - reached)));
      bulk(member);
    }
  }
}

void measure(const char* what, int samples, const std::function<void(int64_t)>& read, int64_t players) {
  std::mt19937_64 random(11);
  std::vector<double> ms;
  for (int i = 0; i < samples; ++i) {
    const int64_t who = static_cast<int64_t>(random() % static_cast<uint64_t>(players));
    const auto t0 = Clock::now();
    read(who);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%-12s samples=%d p50=%.3f ms p99=%.3f ms max=%.3f ms\n", what, samples, ms[ms.size() / 2],
              ms[ms.size() * 99 / 100], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
  std::string url;
  int64_t players = 1000000;
  int samples = 2000;
  std::string redis;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--db") url = argv[i + 1];
    if (flag == "--players") players = std::atoll(argv[i + 1]);
    if (flag == "--samples") samples = std::atoi(argv[i + 1]);
    if (flag == "--redis") redis = argv[i + 1];
  }
  if (url.empty() || players < 1 || samples < 1) {
    std::fprintf(stderr, "usage: ll_services_figures --db URL [--players N] [--samples N]\n");
    return 2;
  }
  auto owned = ll::openBackend(url);
  ll::SqlBackend& db = *owned;
  ll::SqlStorage storage(std::move(owned));
  int64_t have = 0;
  db.transact([&](ll::SqlSession& s) {
    have = std::stoll(s.run("SELECT COUNT(*) FROM bests WHERE span = 'all'").at(0).at(0));
  });
  if (have != players) {
    if (have != 0) {
      std::fprintf(stderr, "the database holds a board of %lld players, not %lld\n",
                   static_cast<long long>(have), static_cast<long long>(players));
      return 1;
    }
    const auto t0 = Clock::now();
    seed(db, players);
    std::printf("seeded %lld players in %.1f s\n", static_cast<long long>(players),
                std::chrono::duration<double>(Clock::now() - t0).count());
  }
  int64_t banded = 0;
  db.transact([&](ll::SqlSession& s) {
    banded =
        std::stoll(s.run("SELECT COALESCE(SUM(players), 0) FROM score_bands WHERE span = 'all'").at(0).at(0));
  });
  if (banded != players) countBands(db);  // boards seeded before the bands were counted
  // As a database that has served a while: the planner knows the tables (a fresh PostgreSQL guesses, and
  // its first rank reads take a hundred times longer).
  db.transact([](ll::SqlSession& s) { s.run("ANALYZE"); });
  std::printf("board of %lld players\n", static_cast<long long>(players));
  const auto id = [](int64_t who) { return "seed-" + std::to_string(who); };
  const ll::BoardSlice all{kBoard, ll::BoardWindow::all, 0};
  int64_t rows = 0;
  measure(
      "top-10", samples, [&](int64_t) { rows += static_cast<int64_t>(storage.top(all, 10).size()); },
      players);
  measure(
      "own-rank", samples, [&](int64_t who) { rows += storage.standing(all, id(who)) ? 1 : 0; }, players);
  measure(
      "around-me", samples,
      [&](int64_t who) { rows += static_cast<int64_t>(storage.around(all, id(who), 10).size()); }, players);
  std::printf("rows read: %lld\n", static_cast<long long>(rows));
  if (!redis.empty()) {
    writeRedisBoard(db, redis, players);
    for (int64_t who : {int64_t{0}, players / 3, players - 1})
      if (const auto me = storage.standing(all, id(who)))
        std::printf("rank of player %012lld: %lld (score %lld)\n", static_cast<long long>(who),
                    static_cast<long long>(me->rank), static_cast<long long>(me->score));
  }
  return 0;
}
