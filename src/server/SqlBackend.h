// SqlBackend — one database's way of running parameterised statements, so the storage's queries are
// written once for SQLite and PostgreSQL.
#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace ll {

// Bytes that are stored as a blob rather than as text.
struct SqlBlob {
  std::string bytes;
};
using SqlValue = std::variant<int64_t, double, std::string, SqlBlob>;
using SqlRow = std::vector<std::string>;  // each column as text (numbers in decimal), blobs as raw bytes

// The database cannot be reached or refused to work: callers answer 503 and try again later.
class StorageUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SqlSession {
 public:
  virtual ~SqlSession() = default;
  // Statements use $1, $2, ... for their parameters; values are never spliced into the text.
  virtual std::vector<SqlRow> run(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
};

class SqlBackend {
 public:
  virtual ~SqlBackend() = default;
  // Runs `work` in one transaction: committed when it returns, rolled back when it throws.
  virtual void transact(const std::function<void(SqlSession&)>& work) = 0;
  // The dialect's name for a column of bytes ("BLOB", "BYTEA").
  virtual const char* blobType() const = 0;
  // A statement that keeps other servers out of the schema while this one migrates it ("" when the
  // transaction itself does).
  virtual const char* migrationLock() const = 0;
  // What ends a SELECT that locks the rows it reads until the transaction ends ("" when the transaction
  // already holds the whole database).
  virtual const char* forUpdate() const = 0;
};

}  // namespace ll
