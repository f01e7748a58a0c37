// SqliteBackend — the embedded database: one file in WAL mode, created on first start.
#pragma once
#include <mutex>
#include <string>

#include "server/SqlBackend.h"

struct sqlite3;

namespace ll {

class SqliteBackend : public SqlBackend {
 public:
  explicit SqliteBackend(const std::string& path);  // throws StorageUnavailable
  ~SqliteBackend() override;
  SqliteBackend(const SqliteBackend&) = delete;
  SqliteBackend& operator=(const SqliteBackend&) = delete;

  void transact(const std::function<void(SqlSession&)>& work) override;
  const char* blobType() const override { return "BLOB"; }
  const char* migrationLock() const override { return ""; }  // BEGIN IMMEDIATE locks the file
  const char* forUpdate() const override { return ""; }

 private:
  void execute(const char* sql);

  std::mutex mutex_;  // one connection, one writer: SQLite serialises writes anyway
  sqlite3* db_ = nullptr;
};

}  // namespace ll
