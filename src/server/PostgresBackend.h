// PostgresBackend — a PostgreSQL database shared by any number of servers, through a small pool of
// connections that are opened again after the database comes back.
#pragma once
#include <memory>
#include <mutex>
#include <pqxx/connection>
#include <string>
#include <vector>

#include "server/SqlBackend.h"

namespace ll {

class PostgresBackend : public SqlBackend {
 public:
  // `url` is a libpq connection string (postgresql://...). Throws StorageUnavailable when the first
  // connection cannot be made.
  PostgresBackend(std::string url, size_t connections);
  ~PostgresBackend() override;
  PostgresBackend(const PostgresBackend&) = delete;
  PostgresBackend& operator=(const PostgresBackend&) = delete;

  void transact(const std::function<void(SqlSession&)>& work) override;
  const char* blobType() const override { return "BYTEA"; }
  const char* migrationLock() const override { return "SELECT pg_advisory_xact_lock(7234001)"; }
  const char* forUpdate() const override { return " FOR UPDATE"; }

 private:
  std::unique_ptr<pqxx::connection> borrow();
  void giveBack(std::unique_ptr<pqxx::connection> connection);

  std::string url_;
  size_t connections_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<pqxx::connection>> idle_;
};

}  // namespace ll
