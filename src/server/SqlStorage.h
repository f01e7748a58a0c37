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

  static constexpr int64_t kSchemaVersion = 1;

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
  std::vector<BoardEntry> board(const std::string& leaderboard, BoardWindow window, int64_t start,
                                int64_t offset, int64_t limit) override;
  std::optional<Standing> standing(const std::string& leaderboard, BoardWindow window, int64_t start,
                                   const std::string& player) override;

 private:
  void migrate();
  std::vector<SqlRow> once(const std::string& sql, const std::vector<SqlValue>& params = {});

  std::unique_ptr<SqlBackend> backend_;
};

}  // namespace ll
