// ServiceFixture — a whole services server on 127.0.0.1 (any free port) over a fresh database, with a
// scripted replay checker and a clock the test sets, and a small client to call it.
#include "server/ServiceFixture.h"

#include <httplib.h>

#include <chrono>
#include <cstdlib>

#include "server/PostgresBackend.h"
#include "server/Tokens.h"

namespace ll::test {

// Gives each test its own folder and database, builds the server over them when the test calls
// start(), and talks to it over HTTP as a client would. stop() followed by start() keeps url_, so
// a test can restart the server on the same data. The helpers all go through call(), which uses
// the port noted by the last start().
void ServiceFixture::SetUp() {
  dir_ = std::filesystem::temp_directory_path() / ("ll-server-" + newUuid());
  std::filesystem::create_directories(dir_);
  url_ = databaseUrl();
}

void ServiceFixture::TearDown() {
  stop();
  std::filesystem::remove_all(dir_);
}

// SQLite in the test's folder unless LL_TEST_POSTGRES is set and not empty. The Postgres database
// outlives a test, so its tables are dropped here to make each test begin with none.
std::string ServiceFixture::databaseUrl() {
  const char* postgres = std::getenv("LL_TEST_POSTGRES");
  if (!postgres || !*postgres) return "sqlite:" + (dir_ / "services.db").string();
  PostgresBackend(postgres, 1).transact([](SqlSession& s) {
    s.run(
        "DROP TABLE IF EXISTS score_bands, bests, submissions, achievements, players, schema_version "
        "CASCADE");
  });
  return postgres;
}

// Builds the parts in the order they need one another: storage, check pool, API, HTTP server. The
// sweep, names, clocks and freshness set here replace whatever the caller put in its options.
std::unique_ptr<Served> ServiceFixture::serve(CheckPool::Options checks, ServicesApi::Options api, int port) {
  auto s = std::make_unique<Served>();
  s->storage = openStorage(url_);
  checks.sweep = std::chrono::milliseconds(50);
  s->checks = std::make_unique<CheckPool>(*s->storage, *check_, checks);
  api.achievements = {"achievement-100-in-a-row", "achievement-immortal"};
  api.leaderboards = {kBoard};
  // Read through the fixture at each call, so a test can move the clock while the server runs.
  api.now = [this] { return now_.load(); };
  api.steady = [this] { return steady_.load(); };
  api.topFreshFor = topFreshFor_;
  s->api = std::make_unique<ServicesApi>(*s->storage, *s->checks, api);
  HttpServer::Options http;
  http.port = port;
  http.threads = 8;
  http.webDir = webDir_;
  s->http = std::make_unique<HttpServer>(*s->api, http);
  // Taken from the server and not from the argument, since the system may have chosen the port.
  s->port = s->http->port();
  return s;
}

void ServiceFixture::start(CheckPool::Options checks, ServicesApi::Options api, int port) {
  served_ = serve(checks, api, port);
  port_ = served_->port;
}

void ServiceFixture::stop() {
  served_.reset();
}

Answer ServiceFixture::call(const std::string& method, const std::string& target, const std::string& body,
                            const std::string& token, const std::string& contentType) {
  httplib::Client client("127.0.0.1", port_);
  client.set_read_timeout(20, 0);
  httplib::Headers headers;
  if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
  httplib::Result r = method == "GET"    ? client.Get(target.c_str(), headers)
                      : method == "PUT"  ? client.Put(target.c_str(), headers, body, contentType.c_str())
                      : method == "POST" ? client.Post(target.c_str(), headers, body, contentType.c_str())
                                         : client.Delete(target.c_str(), headers, body, contentType.c_str());
  Answer a;
  // Without a response the status is left unset and the body holds the transport error, which the
  // tests then print.
  if (!r) {
    a.body = httplib::to_string(r.error());
    return a;
  }
  a.status = r->status;
  a.body = r->body;
  // Parsing without exceptions: a body that is not JSON, such as a replay, becomes null in json
  // and stays whole in body.
  a.json = nlohmann::json::parse(r->body, nullptr, false);
  if (a.json.is_discarded()) a.json = nullptr;
  a.retryAfter = r->get_header_value("Retry-After");
  return a;
}

Player ServiceFixture::newPlayer(const std::string& name) {
  const Answer a = call("POST", "/v1/players", "{}");
  EXPECT_EQ(a.status, 201) << a.body;
  // The EXPECT above does not end the function, so a refused sign-up returns here with an empty
  // player.
  if (a.status != 201) return {};
  Player p{a.json.value("player", ""), a.json.value("token", "")};
  if (!name.empty()) {
    const Answer named = call("PUT", "/v1/players/me", nlohmann::json{{"name", name}}.dump(), p.token);
    EXPECT_EQ(named.status, 200) << named.body;
  }
  return p;
}

Answer ServiceFixture::submit(const Player& p, int64_t score, const std::string& replay,
                              const std::string& submission) {
  return call("POST",
              "/v1/scores?leaderboard=" + std::string(kBoard) + "&score=" + std::to_string(score) +
                  "&submission=" + submission,
              replay, p.token, "application/octet-stream");
}

// Polls every 5 ms for up to 20 seconds of real time, whatever the test's clock says. A check that
// never ends comes back as "pending", so the caller's comparison fails instead of hanging.
std::string ServiceFixture::settled(const std::string& submission) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < until) {
    const Answer a = call("GET", "/v1/scores/" + submission);
    // An answer that is not an object gives "", which ends the wait as well.
    const std::string status = a.json.is_object() ? a.json.value("status", "") : "";
    if (status != "pending") return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return "pending";
}

// query is appended as it stands and so has to bring its own "?".
nlohmann::json ServiceFixture::board(const std::string& query, const std::string& token) {
  const Answer a = call("GET", "/v1/leaderboards/" + std::string(kBoard) + query, "", token);
  EXPECT_EQ(a.status, 200) << a.body;
  return a.json;
}

}  // namespace ll::test
