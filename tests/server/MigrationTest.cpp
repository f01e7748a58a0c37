// The schema is brought up to date when the server starts, keeping what an older one stored; a
// database from a newer server is left alone.
#include <gtest/gtest.h>

#include <stdexcept>

#include "server/ServiceFixture.h"
#include "server/SqlStorage.h"

namespace ll::test {
namespace {

class MigrationTest : public ServiceFixture {
 protected:
  void run(const std::string& sql) {
    openBackend(url_)->transact([&](SqlSession& s) { s.run(sql); });
  }
};

TEST_F(MigrationTest, AnOlderSchemaIsMigratedWithItsData) {
  start();
  const Player a = newPlayer("Ann"), b = newPlayer("Bob");
  ASSERT_EQ(submit(a, 3000, "plays 3000", "20000000-0000-4000-8000-000000000001").status, 202);
  ASSERT_EQ(submit(b, 500, "plays 500", "20000000-0000-4000-8000-000000000002").status, 202);
  ASSERT_EQ(settled("20000000-0000-4000-8000-000000000002"), "verified");
  ASSERT_EQ(settled("20000000-0000-4000-8000-000000000001"), "verified");
  stop();
  // As the first version left it: no score bands.
  run("DROP TABLE score_bands");
  run("UPDATE schema_version SET version = 1");
  start();
  EXPECT_EQ(board("", b.token)["me"]["rank"], 2);
  EXPECT_EQ(board("", a.token)["me"]["rank"], 1);
  stop();
  std::vector<SqlRow> version;
  openBackend(url_)->transact([&](SqlSession& s) { version = s.run("SELECT version FROM schema_version"); });
  EXPECT_EQ(version.at(0).at(0), std::to_string(SqlStorage::kSchemaVersion));
}

TEST_F(MigrationTest, ANewerSchemaIsRefused) {
  start();
  stop();
  run("UPDATE schema_version SET version = 99");
  EXPECT_THROW(openStorage(url_), std::runtime_error);
}

}  // namespace
}  // namespace ll::test
