// SqliteBackend — the embedded database: one file in WAL mode, created on first start.
#include "server/SqliteBackend.h"

#include <sqlite3.h>

#include <memory>
#include <type_traits>

namespace ll {

namespace {

// Copies the message into the exception at once, because sqlite3_errmsg describes the connection's
// latest failure and later calls may replace it. Without a handle there is no message to ask for.
[[noreturn]] void fail(sqlite3* db, const std::string& what) {
  throw StorageUnavailable(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// SQLite reads "$1" as a named parameter; "?1" is its numbered form, which binds by position as
// PostgreSQL's does.
std::string numbered(const std::string& sql) {
  std::string out = sql;
  // Only the sign changes, so "a = $1 AND b = $12" becomes "a = ?1 AND b = ?12" at the same
  // length. Testing i + 1 against the size also keeps an empty text out of the loop, where size()
  // - 1 would wrap around.
  for (size_t i = 0; i + 1 < out.size(); ++i)
    if (out[i] == '$' && out[i + 1] >= '0' && out[i + 1] <= '9') out[i] = '?';
  return out;
}

class SqliteSession : public SqlSession {
 public:
  explicit SqliteSession(sqlite3* db) : db_(db) {}

  std::vector<SqlRow> run(const std::string& sql, const std::vector<SqlValue>& params) override {
    sqlite3_stmt* raw = nullptr;
    // SQLite compiles just the first statement of a text, so each run takes one statement.
    if (sqlite3_prepare_v2(db_, numbered(sql).c_str(), -1, &raw, nullptr) != SQLITE_OK) fail(db_, "prepare");
    // Finalizes the statement on return and on a throw from bind or step; an open one would keep
    // sqlite3_close from closing the connection.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    // SQLite counts parameters from 1, so params[0] fills ?1.
    for (size_t i = 0; i < params.size(); ++i) bind(raw, static_cast<int>(i + 1), params[i]);
    std::vector<SqlRow> rows;
    for (;;) {
      const int step = sqlite3_step(raw);
      if (step == SQLITE_DONE) return rows;
      if (step != SQLITE_ROW) fail(db_, "step");
      rows.push_back(row(raw));
    }
  }

 private:
  void bind(sqlite3_stmt* statement, int index, const SqlValue& value) {
    const int rc = std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, int64_t>) return sqlite3_bind_int64(statement, index, v);
          if constexpr (std::is_same_v<T, double>) return sqlite3_bind_double(statement, index, v);
          // The explicit length keeps a NUL inside the text, and SQLITE_TRANSIENT has SQLite make
          // its own copy.
          if constexpr (std::is_same_v<T, std::string>)
            return sqlite3_bind_text64(statement, index, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
          if constexpr (std::is_same_v<T, SqlBlob>)
            return sqlite3_bind_blob64(statement, index, v.bytes.data(), v.bytes.size(), SQLITE_TRANSIENT);
        },
        value);
    if (rc != SQLITE_OK) fail(db_, "bind");
  }

  static SqlRow row(sqlite3_stmt* statement) {
    SqlRow out;
    const int columns = sqlite3_column_count(statement);
    for (int c = 0; c < columns; ++c) {
      // The type is asked first, because sqlite3_column_text may convert the value and leave its
      // type undefined. The size is asked last, so it counts the bytes of the converted form: the
      // integer 42 arrives as "42" with size 2. A NULL column becomes an empty string.
      const bool blob = sqlite3_column_type(statement, c) == SQLITE_BLOB;
      const void* data = blob ? sqlite3_column_blob(statement, c) : sqlite3_column_text(statement, c);
      const int size = sqlite3_column_bytes(statement, c);
      out.emplace_back(data ? static_cast<const char*>(data) : "", data ? static_cast<size_t>(size) : 0);
    }
    return out;
  }

  sqlite3* db_;
};

}  // namespace

SqliteBackend::SqliteBackend(const std::string& path) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle, which holds the reason and must be closed, so
    // the reason is copied first.
    const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw StorageUnavailable("cannot open " + path + ": " + why);
  }
  sqlite3_busy_timeout(db_, 5000);
  // WAL lets readers of another process go on while we write; FULL sync makes every answered
  // "pending" survive a power cut, not just a killed process.
  execute("PRAGMA journal_mode=WAL");
  execute("PRAGMA synchronous=FULL");
  execute("PRAGMA foreign_keys=ON");
}

SqliteBackend::~SqliteBackend() {
  sqlite3_close(db_);
}

void SqliteBackend::execute(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string why = message ? message : "unknown error";
    sqlite3_free(message);
    throw StorageUnavailable(std::string(sql) + ": " + why);
  }
}

// Commits when work returns; if it throws, rolls back and passes the exception on. The mutex is
// held throughout and is not recursive, so work must not call transact on the same backend.
void SqliteBackend::transact(const std::function<void(SqlSession&)>& work) {
  std::lock_guard lock(mutex_);
  // Takes the write lock up front, so work cannot read first and then fail to become the writer.
  // It stands before the try because a failed BEGIN leaves nothing to roll back.
  execute("BEGIN IMMEDIATE");
  try {
    SqliteSession session(db_);
    work(session);
    execute("COMMIT");
  } catch (...) {
    // Calls SQLite directly, since a throw from execute would replace the exception being handled.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace ll
