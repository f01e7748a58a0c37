// SqlStorage — the server's storage as SQL over either database; the schema is versioned and brought
// up to date when the server starts.
#include "server/SqlStorage.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

#include "server/BoardWindows.h"
#include "server/PostgresBackend.h"
#include "server/SqliteBackend.h"

namespace ll {

namespace {

// Each entry brings the schema from its index to the next version; "@BLOB@" is the dialect's byte type.
const std::vector<std::vector<std::string>>& migrations() {
  // Entry 0 takes a new database to version 1, and a database at version 1 runs only entry 1. An
  // entry that databases have already run must therefore stay as it is: changes go in a new entry
  // at the end, with kSchemaVersion raised to match. The INSERT in the second entry counts the
  // bests that already exist, so that rankOf is right for them too.
  static const std::vector<std::vector<std::string>> steps = {
      {
          "CREATE TABLE players (id TEXT PRIMARY KEY, token_hash TEXT NOT NULL UNIQUE, "
          "name TEXT NOT NULL DEFAULT '', created BIGINT NOT NULL)",
          "CREATE TABLE achievements (player TEXT NOT NULL REFERENCES players (id), achievement TEXT NOT "
          "NULL, "
          "percent DOUBLE PRECISION NOT NULL, updated BIGINT NOT NULL, PRIMARY KEY (player, achievement))",
          "CREATE TABLE submissions (id TEXT PRIMARY KEY, player TEXT NOT NULL REFERENCES players (id), "
          "leaderboard TEXT NOT NULL, score BIGINT NOT NULL, received BIGINT NOT NULL, status TEXT NOT NULL, "
          "reason TEXT NOT NULL DEFAULT '', replay @BLOB@ NOT NULL)",
          "CREATE INDEX submissions_pending ON submissions (status, received, id)",
          // One row per player and window: their best verified score there and when it was received.
          "CREATE TABLE bests (leaderboard TEXT NOT NULL, span TEXT NOT NULL, since BIGINT NOT NULL, "
          "player TEXT NOT NULL REFERENCES players (id), score BIGINT NOT NULL, reached BIGINT NOT NULL, "
          "PRIMARY KEY (leaderboard, span, since, player))",
          "CREATE INDEX bests_rank ON bests (leaderboard, span, since, score DESC, reached, player)",
      },
      {
          // How many players of each window have their best in each band of kBand scores: a rank sums the
          // bands above and counts only within its own, instead of counting every player ahead.
          "CREATE TABLE score_bands (leaderboard TEXT NOT NULL, span TEXT NOT NULL, since BIGINT NOT NULL, "
          "band BIGINT NOT NULL, players BIGINT NOT NULL, PRIMARY KEY (leaderboard, span, since, band))",
          "INSERT INTO score_bands (leaderboard, span, since, band, players) SELECT leaderboard, span, "
          "since, "
          "score / 1024, COUNT(*) FROM bests GROUP BY leaderboard, span, since, score / 1024",
      }};
  return steps;
}

// Only the first marker is replaced, so a statement can have one such column; 6 is the marker's
// length.
std::string withBlobType(std::string sql, const char* blob) {
  const auto at = sql.find("@BLOB@");
  if (at != std::string::npos) sql.replace(at, 6, blob);
  return sql;
}

// Division drops the remainder, so scores 0 to 1023 are band 0 and 1500 is band 1. Changing this
// without recounting score_bands would make ranks wrong.
constexpr int64_t kBand = 1024;  // as in the migration's "score / 1024"

int64_t whole(const std::string& text) {
  return std::stoll(text);
}

// submissionFrom reads these columns by position, so the two must change together. The replay is
// left out because it can be large and few callers want it.
constexpr const char* kSubmissionColumns =
    "SELECT id, player, leaderboard, score, received, status, reason FROM submissions WHERE id = $1";

Submission submissionFrom(const SqlRow& row) {
  Submission s;
  s.id = row[0];
  s.player = row[1];
  s.leaderboard = row[2];
  s.score = whole(row[3]);
  s.received = whole(row[4]);
  s.status = row[5];
  s.reason = row[6];
  return s;
}

}  // namespace

// The schema is brought up to date before the constructor returns; if that fails it throws, and no
// storage exists on an unfit schema.
SqlStorage::SqlStorage(std::unique_ptr<SqlBackend> backend) : backend_(std::move(backend)) {
  migrate();
}

// Runs one statement in a transaction of its own. Work whose steps must agree with each other
// calls transact directly instead.
std::vector<SqlRow> SqlStorage::once(const std::string& sql, const std::vector<SqlValue>& params) {
  std::vector<SqlRow> rows;
  backend_->transact([&](SqlSession& s) { rows = s.run(sql, params); });
  return rows;
}

// Everything happens in one transaction, so a step that fails leaves the old version and its
// tables in place. The lock comes before the version is read: a second server starting at the same
// time waits, then finds the new version and has nothing to do.
void SqlStorage::migrate() {
  backend_->transact([&](SqlSession& s) {
    if (*backend_->migrationLock()) s.run(backend_->migrationLock());
    s.run("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
    auto rows = s.run("SELECT version FROM schema_version");
    if (rows.empty()) s.run("INSERT INTO schema_version (version) VALUES (0)");
    // On a new database `rows` is still the empty result from before the INSERT, so the version is
    // 0 and every step runs.
    const int64_t version = rows.empty() ? 0 : whole(rows[0][0]);
    if (version > kSchemaVersion)
      throw std::runtime_error("the database's schema is version " + std::to_string(version) +
                               ", newer than this server's " + std::to_string(kSchemaVersion));
    for (int64_t v = version; v < kSchemaVersion; ++v)
      for (const auto& statement : migrations()[static_cast<size_t>(v)])
        s.run(withBlobType(statement, backend_->blobType()));
    s.run("UPDATE schema_version SET version = $1", {kSchemaVersion});
  });
}

// The smallest query that still has to get through to the database; an unreachable one throws.
void SqlStorage::ping() {
  once("SELECT 1");
}

void SqlStorage::addPlayer(const std::string& id, const std::string& tokenHash, int64_t now) {
  once("INSERT INTO players (id, token_hash, created) VALUES ($1, $2, $3)", {id, tokenHash, now});
}

std::optional<std::pair<std::string, std::string>> SqlStorage::playerByToken(const std::string& tokenHash) {
  const auto rows = once("SELECT id, token_hash FROM players WHERE token_hash = $1", {tokenHash});
  if (rows.empty()) return std::nullopt;
  return std::make_pair(rows[0][0], rows[0][1]);
}

void SqlStorage::setName(const std::string& player, const std::string& name) {
  once("UPDATE players SET name = $2 WHERE id = $1", {player, name});
}

double SqlStorage::reportProgress(const std::string& player, const std::string& achievement, double percent,
                                  int64_t now) {
  std::vector<SqlRow> rows;
  backend_->transact([&](SqlSession& s) {
    // The WHERE on the update keeps the higher percent: after 70, a report of 40 changes neither
    // the percent nor its time. The SELECT then reads what was kept, and always finds a row, since
    // the INSERT either added one or met one.
    s.run(
        "INSERT INTO achievements (player, achievement, percent, updated) VALUES ($1, $2, $3, $4) "
        "ON CONFLICT (player, achievement) DO UPDATE SET percent = excluded.percent, updated = "
        "excluded.updated "
        "WHERE excluded.percent > achievements.percent",
        {player, achievement, percent, now});
    rows = s.run("SELECT percent FROM achievements WHERE player = $1 AND achievement = $2",
                 {player, achievement});
  });
  return std::stod(rows.at(0).at(0));
}

// When the id is already taken the INSERT does nothing and the SELECT returns the earlier row,
// which may belong to another player or score; ServicesApi::submit compares them. The returned
// submission has no replay in it.
Submission SqlStorage::addSubmission(const Submission& n) {
  std::vector<SqlRow> rows;
  backend_->transact([&](SqlSession& s) {
    s.run(
        "INSERT INTO submissions (id, player, leaderboard, score, received, status, replay) "
        "VALUES ($1, $2, $3, $4, $5, 'pending', $6) ON CONFLICT (id) DO NOTHING",
        {n.id, n.player, n.leaderboard, n.score, n.received, SqlBlob{n.replay}});
    rows = s.run(kSubmissionColumns, {n.id});
  });
  return submissionFrom(rows.at(0));
}

// The replay is fetched by a second query, only when asked for and only once the submission is
// known to exist. One transaction covers both reads.
std::optional<Submission> SqlStorage::submission(const std::string& id, bool withReplay) {
  std::optional<Submission> found;
  backend_->transact([&](SqlSession& s) {
    const auto rows = s.run(kSubmissionColumns, {id});
    if (rows.empty()) return;
    found = submissionFrom(rows[0]);
    if (withReplay) found->replay = s.run("SELECT replay FROM submissions WHERE id = $1", {id}).at(0).at(0);
  });
  return found;
}

// Oldest first. The ids to skip can take up at most skip.size() of the rows read, so asking for
// that many extra still fills the limit: with limit 10 and 3 to skip, 13 rows leave at least 10
// when that many are pending.
std::vector<std::string> SqlStorage::pending(size_t limit, const std::vector<std::string>& skip) {
  const auto rows = once("SELECT id FROM submissions WHERE status = 'pending' ORDER BY received, id LIMIT $1",
                         {static_cast<int64_t>(limit + skip.size())});
  std::vector<std::string> ids;
  for (const auto& row : rows)
    if (ids.size() < limit && std::find(skip.begin(), skip.end(), row[0]) == skip.end())
      ids.push_back(row[0]);
  return ids;
}

// Only a pending submission is changed, so settling one twice returns no row the second time and
// the boards are raised once. The status and the boards commit together, so a verified score
// cannot be missing from them. `raise` reads the RETURNING columns by position.
void SqlStorage::settle(const std::string& id, bool verified, const std::string& reason) {
  backend_->transact([&](SqlSession& s) {
    const auto rows = s.run(
        "UPDATE submissions SET status = $2, reason = $3 WHERE id = $1 AND status = 'pending' "
        "RETURNING player, leaderboard, score, received",
        {id, std::string(verified ? "verified" : "rejected"), reason});
    if (rows.empty() || !verified) return;
    for (const BoardWindow w : kBoardWindows) raise(s, rows[0], w);
  });
}

namespace {

// Takes $1 to $3, filled by sliceValues in this order, so a statement's own parameters, added
// through `with`, start at $4.
const char* const kSlice = "leaderboard = $1 AND span = $2 AND since = $3";

std::vector<SqlValue> sliceValues(const BoardSlice& slice) {
  return {slice.leaderboard, std::string(windowName(slice.window)), slice.start};
}

std::vector<SqlValue> with(std::vector<SqlValue> values, std::initializer_list<SqlValue> more) {
  values.insert(values.end(), more);
  return values;
}

// Adds `change` to the band's count, or starts the band with it. A change of -1 is for a best that
// was counted before, so its band already has a row.
void countInBand(SqlSession& s, const BoardSlice& slice, int64_t score, int64_t change) {
  s.run(std::string(
            "INSERT INTO score_bands (leaderboard, span, since, band, players) VALUES ($1, $2, $3, $4, $5) "
            "ON CONFLICT (leaderboard, span, since, band) DO UPDATE SET players = score_bands.players + $5"),
        with(sliceValues(slice), {score / kBand, change}));
}

}  // namespace

// The player's best in one window of the submission's board becomes its score if that is higher.
void SqlStorage::raise(SqlSession& s, const SqlRow& r, BoardWindow window) {
  // The row holds player, leaderboard, score and received, as returned by `settle`. The window
  // follows from when the score was received, so a slow check does not move it into a later day or
  // week.
  const int64_t score = whole(r[2]), received = whole(r[3]);
  const BoardSlice slice{r[1], window, windowStart(window, received)};
  const auto key = with(sliceValues(slice), {r[0]});
  // A new row, or the row another server may be raising: locked until this transaction ends.
  const auto added = s.run(
      "INSERT INTO bests (leaderboard, span, since, player, score, reached) VALUES ($1, $2, $3, $4, $5, $6) "
      "ON CONFLICT (leaderboard, span, since, player) DO NOTHING RETURNING score",
      with(key, {score, received}));
  // Nothing returned means the player already has a best in this window.
  if (added.empty()) {
    // The row stays locked after it is read, so no other server can change the best between this
    // comparison and the update.
    const auto old = s.run(
        std::string("SELECT score FROM bests WHERE ") + kSlice + " AND player = $4" + backend_->forUpdate(),
        key);
    const int64_t before = whole(old.at(0).at(0));
    // An equal score changes nothing, so `reached` keeps the earlier time, which decides ties.
    if (score <= before) return;
    s.run(std::string("UPDATE bests SET score = $5, reached = $6 WHERE ") + kSlice + " AND player = $4",
          with(key, {score, received}));
    // The old best leaves its band and the new one is counted below: going from 1000 to 3000 takes
    // one from band 0 and adds one to band 2. Within a single band the two cancel out.
    countInBand(s, slice, before, -1);
  }
  // A first best arrives here directly and is only added, so each row in bests is counted in
  // exactly one band.
  countInBand(s, slice, score, 1);
}

// The three values that order a board: higher score, then earlier `reached`, then the player's id,
// which leaves no two players level.
struct SqlStorage::Place {
  std::string player;
  int64_t score, reached;
};

std::optional<SqlStorage::Place> SqlStorage::place(SqlSession& s, const BoardSlice& slice,
                                                   const std::string& player) {
  const auto rows =
      s.run(std::string("SELECT score, reached FROM bests WHERE ") + kSlice + " AND player = $4",
            with(sliceValues(slice), {player}));
  if (rows.empty()) return std::nullopt;
  return Place{player, whole(rows[0][0]), whole(rows[0][1])};
}

// Everyone in higher bands, then those ahead within the player's own band (ties go to who was first).
int64_t SqlStorage::rankOf(SqlSession& s, const BoardSlice& slice, const Place& me) {
  // For a score of 1500 the band is 1: the first query sums the players of bands 2 and up, the
  // second counts those ahead with scores from 1500 to 2047. With 3 in higher bands and 2 ahead in
  // the same one, the rank is 6. COALESCE is needed because SUM over no rows is NULL, not 0.
  const auto values = sliceValues(slice);
  const int64_t band = me.score / kBand;
  const auto higher = s.run(
      std::string("SELECT COALESCE(SUM(players), 0) FROM score_bands WHERE ") + kSlice + " AND band > $4",
      with(values, {band}));
  const auto ahead = s.run(std::string("SELECT COUNT(*) FROM bests WHERE ") + kSlice +
                               " AND score >= $4 AND score < $5 AND (score > $4 OR reached < $6 OR (reached "
                               "= $6 AND player < $7))",
                           with(values, {me.score, (band + 1) * kBand, me.reached, me.player}));
  return 1 + whole(higher.at(0).at(0)) + whole(ahead.at(0).at(0));
}

// The rank is the position in the list. The order must stay the same as the one rankOf counts by,
// or a player's rank would differ between the top and their own standing.
std::vector<BoardEntry> SqlStorage::top(const BoardSlice& slice, int64_t limit) {
  const auto rows = once(
      "SELECT b.player, p.name, b.score FROM bests b JOIN players p ON p.id = b.player "
      "WHERE b.leaderboard = $1 AND b.span = $2 AND b.since = $3 "
      "ORDER BY b.score DESC, b.reached, b.player LIMIT $4",
      with(sliceValues(slice), {limit}));
  std::vector<BoardEntry> entries;
  for (const auto& row : rows)
    entries.push_back({static_cast<int64_t>(entries.size()) + 1, row[0], row[1], whole(row[2])});
  return entries;
}

std::optional<Standing> SqlStorage::standing(const BoardSlice& slice, const std::string& player) {
  std::optional<Standing> out;
  // The place and the rank are read in one transaction, as the rank is counted from the score just
  // read.
  backend_->transact([&](SqlSession& s) {
    if (const auto me = place(s, slice, player)) out = Standing{rankOf(s, slice, *me), me->score};
  });
  return out;
}

// Read by the board's order from the player's place both ways, so the cost is the entries shown.
std::vector<BoardEntry> SqlStorage::around(const BoardSlice& slice, const std::string& player,
                                           int64_t limit) {
  std::vector<BoardEntry> entries;
  backend_->transact([&](SqlSession& s) {
    const auto me = place(s, slice, player);
    if (!me) return;
    const int64_t rank = rankOf(s, slice, *me);
    const auto values = with(sliceValues(slice), {me->score, me->reached, me->player});
    const std::string columns =
        "SELECT b.player, p.name, b.score FROM bests b JOIN players p ON p.id = b.player "
        "WHERE b.leaderboard = $1 AND b.span = $2 AND b.since = $3 AND ";
    // Sorted backwards, nearest player first, so that the limit keeps those closest above; limit -
    // 1 leaves room for the player.
    const auto above = s.run(columns +
                                 "b.score >= $4 AND (b.score > $4 OR b.reached < $5 OR (b.reached = $5 AND "
                                 "b.player < $6)) ORDER BY b.score, b.reached DESC, b.player DESC LIMIT $7",
                             with(values, {limit - 1}));
    // The >= on the id takes in the player's own row, so the first row here is the player and the
    // list is not empty.
    const auto below = s.run(columns +
                                 "b.score <= $4 AND (b.score < $4 OR b.reached > $5 OR (b.reached = $5 AND "
                                 "b.player >= $6)) ORDER BY b.score DESC, b.reached, b.player LIMIT $7",
                             with(values, {limit}));
    // Half above, unless there are too few below to fill the rest.
    const auto rest = static_cast<int64_t>(below.size());
    // With limit 10 and plenty on both sides, up is 4, leaving 6 from the player down. With only 3
    // rows in `below`, up grows to 7. With a single player above, up is 1 and the loop below fills
    // the other 9.
    const int64_t up =
        std::min<int64_t>(static_cast<int64_t>(above.size()), std::max((limit - 1) / 2, limit - rest));
    // `above` starts with the nearest, so it is walked from the far end to list the best first: at
    // rank 20 with up 4, the ranks come out as 16 to 19.
    for (int64_t i = up - 1; i >= 0; --i) {
      const auto& row = above[static_cast<size_t>(i)];
      entries.push_back({rank - 1 - i, row[0], row[1], whole(row[2])});
    }
    for (int64_t i = 0; i < std::min(rest, limit - up); ++i) {
      const auto& row = below[static_cast<size_t>(i)];
      entries.push_back({rank + i, row[0], row[1], whole(row[2])});
    }
  });
  return entries;
}

std::unique_ptr<SqlBackend> openBackend(const std::string& url) {
  constexpr std::string_view sqlite = "sqlite:";
  // A bare "sqlite:" names no file, so it falls through to the error at the end.
  if (url.rfind(sqlite, 0) == 0 && url.size() > sqlite.size())
    return std::make_unique<SqliteBackend>(url.substr(sqlite.size()));
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
    return std::make_unique<PostgresBackend>(url, 8);
  throw std::invalid_argument("--db takes sqlite:FILE or postgresql://..., not \"" + url + "\"");
}

// The SqlStorage constructor migrates, so the schema is current by the time this returns; a
// backend or migration that fails throws to the caller.
std::unique_ptr<Storage> openStorage(const std::string& url) {
  return std::make_unique<SqlStorage>(openBackend(url));
}

}  // namespace ll
