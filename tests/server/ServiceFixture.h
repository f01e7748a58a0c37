// ServiceFixture — a whole services server on 127.0.0.1 (any free port) over a fresh database, with a
// scripted replay checker and a clock the test sets, and a small client to call it.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "server/CheckPool.h"
#include "server/HttpServer.h"
#include "server/ScriptedReplays.h"
#include "server/ServicesApi.h"
#include "server/Storage.h"

namespace ll::test {

inline constexpr const char* kBoard = "leaderboard-the-best-woodcutters";

struct Answer {
  int status = 0;
  std::string body;
  nlohmann::json json;  // null unless the body is JSON
  std::string retryAfter;
};

struct Player {
  std::string id, token;
};

// One server over a database: its storage, check workers, API and HTTP loop.
struct Served {
  std::unique_ptr<Storage> storage;
  std::unique_ptr<CheckPool> checks;
  std::unique_ptr<ServicesApi> api;
  std::unique_ptr<HttpServer> http;  // last: it stops first
  int port = 0;
};

class ServiceFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The database the tests use: a new SQLite file, or the PostgreSQL of LL_TEST_POSTGRES (emptied).
  std::string databaseUrl();
  void start(CheckPool::Options checks = {}, ServicesApi::Options api = {}, int port = 0);
  void stop();
  // Another server on the same database (calls still go to the first until port_ is changed).
  std::unique_ptr<Served> serve(CheckPool::Options checks = {}, ServicesApi::Options api = {}, int port = 0);

  Answer call(const std::string& method, const std::string& target, const std::string& body = "",
              const std::string& token = "", const std::string& contentType = "application/json");
  Player newPlayer(const std::string& name = "");
  Answer submit(const Player& p, int64_t score, const std::string& replay, const std::string& submission);
  std::string settled(const std::string& submission);  // waits for the check: "verified", "rejected"
  nlohmann::json board(const std::string& query, const std::string& token = "");

  std::atomic<int64_t> now_{1767225600};  // 2026-01-01 00:00:00 UTC, a Thursday
  std::atomic<double> steady_{0};
  std::string webDir_;      // the page's folder the servers started from here serve, none when empty
  double topFreshFor_ = 0;  // boards read afresh every time unless a test asks otherwise
  std::filesystem::path dir_;
  std::string url_;
  ScriptedReplays replays_;
  ReplayCheck* check_ = &replays_;  // what the servers started from here check replays with
  std::unique_ptr<Served> served_;
  int port_ = 0;
};

}  // namespace ll::test
