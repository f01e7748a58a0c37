// SqlStorage — the server's storage as SQL over either database; the schema is versioned and brought
// up to date when the server starts.
#pragma once
#include <memory>

#include "server/SqlBackend.h"
#include "server/Storage.h"

namespace ll {

class SqlStorage : public Storage {
 public:
  // Migrates the schema; throws StorageUnavailable, or std::runtime_error for a database made by a
  // newer server.
  explicit SqlStorage(std::unique_ptr<SqlBackend> backend);

  static constexpr int64_t kSchemaVersion = 2;

  void ping() override;
  void addPlayer(const std::string& id, const std::string& tokenHash, int64_t now) override;
  std::optional<std::pair<std::string, std::string>> playerByToken(const std::string& tokenHash) override;
  void setName(const std::string& player, const std::string& name) override;
  double reportProgress(const std::string& player, const std::string& achievement, double percent,
                        int64_t now) override;
  Submission addSubmission(const Submission& submission) override;
  std::optional<Submission> submission(const std::string& id, bool withReplay) override;
  std::vector<std::string> pending(size_t limit, const std::vector<std::string>& skip) override;
  void settle(const std::string& id, bool verified, const std::string& reason) override;
  std::vector<BoardEntry> top(const BoardSlice& slice, int64_t limit) override;
  std::optional<Standing> standing(const BoardSlice& slice, const std::string& player) override;
  std::vector<BoardEntry> around(const BoardSlice& slice, const std::string& player, int64_t limit) override;

 private:
  void migrate();
  void raise(SqlSession& s, const SqlRow& submission, BoardWindow window);
  struct Place;
  std::optional<Place> place(SqlSession& s, const BoardSlice& slice, const std::string& player);
  int64_t rankOf(SqlSession& s, const BoardSlice& slice, const Place& me);
  std::vector<SqlRow> once(const std::string& sql, const std::vector<SqlValue>& params = {});

  std::unique_ptr<SqlBackend> backend_;
};

// The database that `url` names (as openStorage takes it), not yet migrated.
std::unique_ptr<SqlBackend> openBackend(const std::string& url);

}  // namespace ll
