// Thousands of valid requests with random damage (bytes flipped, cut, repeated, methods and parameters
// swapped) go straight to the API: each is answered with one of its documented statuses and never 500,
// and the server still serves. LL_MUTATIONS sets the count.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>

#include "server/ServiceFixture.h"

namespace ll::test {
namespace {

// Picks a valid request at random, damages one part of it and hands it straight to the API object,
// without a socket or an HTTP parser that might turn it away first. Each answer must have a status
// from a fixed set, and each error a JSON body with an "error" text. At the end the server must
// still answer over HTTP.
class RequestMutationTest : public ServiceFixture {};

// Makes one to four edits, each on the result of the one before. An edit may change nothing, for
// instance when it erases 0 bytes, so some requests come through still valid.
std::string damaged(std::string text, std::mt19937& random) {
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int e = 0; e < edits; ++e) {
    // Avoids a modulo by zero on empty text. Position 0 is then also the end, which insert, erase
    // and substr accept.
    const size_t at = text.empty() ? 0 : random() % text.size();
    switch (random() % 5) {
      case 0:
        if (!text.empty()) text[at] = static_cast<char>(random());
        break;
      case 1:
        text.insert(at, 1, static_cast<char>(random()));
        break;
      case 2:
        text.erase(at, random() % 8);
        break;
      case 3:
        text.insert(at, text.substr(at, random() % 16));
        break;
      default:
        text.insert(at, std::vector<std::string>{"\"", "{", "]", "\\u0000", "%00", "'", "-1", "1e400",
                                                 "/.."}[random() % 9]);
    }
  }
  return text;
}

TEST_F(RequestMutationTest, DamagedRequestsGetDocumentedAnswers) {
  ServicesApi::Options options;
  // Limits this high keep 429 from hiding the answers the damage is meant to bring out.
  options.addressRate = options.playerRate = 1e9;
  options.addressBurst = options.playerBurst = options.accountBurst = 1e9;
  start({}, options);
  const Player p = newPlayer("Fuzzed");
  const std::string bearer = "Bearer " + p.token;
  const std::vector<ApiRequest> valid = {
      {"PUT", "/v1/players/me", {}, bearer, R"({"name": "Ann"})", "10.0.0.1"},
      {"POST", "/v1/achievements/achievement-immortal", {}, bearer, R"({"percent": 100})", "10.0.0.1"},
      {"POST",
       "/v1/scores",
       {{"leaderboard", kBoard}, {"score", "10"}, {"submission", "50000000-0000-4000-8000-000000000001"}},
       bearer,
       "plays 10",
       "10.0.0.1"},
      {"GET",
       "/v1/leaderboards/" + std::string(kBoard),
       {{"window", "week"}, {"from", "me"}, {"limit", "5"}},
       bearer,
       "",
       "10.0.0.1"},
      {"GET", "/v1/scores/50000000-0000-4000-8000-000000000001/replay", {}, "", "", "10.0.0.1"},
      {"POST", "/v1/players", {}, "", "{}", "10.0.0.1"},
  };
  const std::set<int> documented = {200, 201, 202, 400, 401, 404, 409, 413, 422, 429, 503};
  const char* count = std::getenv("LL_MUTATIONS");
  const int mutations = count ? std::atoi(count) : 3000;
  // A fixed seed, so that a failing run can be repeated with the same count.
  std::mt19937 random(2026);
  std::map<int, int> seen;
  for (int i = 0; i < mutations; ++i) {
    ApiRequest r = valid[random() % valid.size()];
    switch (random() % 6) {
      case 0:
        r.path = damaged(r.path, random);
        break;
      case 1:
        r.body = damaged(r.body, random);
        break;
      case 2:
        r.authorization = damaged(r.authorization, random);
        break;
      case 3:
        if (!r.query.empty()) {
          // The two draws are separate, so a damaged copy of the value can also replace the name,
          // and the other way round.
          auto& q = r.query[random() % r.query.size()];
          (random() % 2 ? q.first : q.second) = damaged(random() % 2 ? q.first : q.second, random);
        }
        break;
      case 4:
        r.method = std::vector<std::string>{"GET", "POST", "PUT", "DELETE", ""}[random() % 5];
        break;
      default:
        // Gives a parameter twice, or adds an unknown one to a request that has none.
        r.query.push_back(r.query.empty() ? std::pair<std::string, std::string>{"x", "y"} : r.query[0]);
    }
    const ApiResponse a = served_->api->handle(r);
    ++seen[a.status];
    ASSERT_TRUE(documented.count(a.status))
        << a.status << " for " << r.method << " " << r.path << " " << a.body;
    if (a.status >= 400) {
      // With exceptions turned off, a body that does not parse yields a discarded value, for which
      // is_object() is false, so the assertion below reports it.
      const auto body = nlohmann::json::parse(a.body, nullptr, false);
      ASSERT_TRUE(body.is_object() && body["error"].is_string()) << a.body;
    }
  }
  EXPECT_EQ(call("GET", "/v1/health").status, 200);
  // Guards the test itself: the damage must be enough to cause refusals, yet leave some requests
  // that succeed.
  EXPECT_GT(seen[400], 0);
  EXPECT_GT(seen[200] + seen[201] + seen[202], 0);
}

}  // namespace
}  // namespace ll::test
