// Hostile and broken requests each get their documented answer, and the server keeps serving.
#include <gtest/gtest.h>

#include <httplib.h>

#include "server/ServiceFixture.h"

namespace ll::test {
namespace {

// Sends broken, unauthorised and excessive requests to a running server and checks the exact
// status each one gets. The first test walks a table, asks for /v1/health after each row, and ends
// by checking that no submission was stored and no replay checked. The others try wrong tokens,
// use up the rate limits and fill the check queue. They pass small limits to start() and move
// steady_ by hand, so that a refill needs no real wait.
constexpr const char* kUuid = "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b";

// The rows fill these members by position, so their order here matters. A row that leaves out
// contentType sends JSON; the score rows name the binary type, since their body is a replay and
// the score travels in the query.
struct Bad {
  const char* what;
  std::string method, target, body;
  bool withToken;
  int status;
  std::string contentType = "application/json";
};

std::string scoreCall(const std::string& query) {
  return "/v1/scores?" + query;
}

// Builds a complete score query, so that a row can spoil one value or append one parameter and
// leave the rest valid. The values go in as given, without percent-encoding.
std::string good(const std::string& score = "10", const std::string& submission = kUuid) {
  return "leaderboard=" + std::string(kBoard) + "&score=" + score + "&submission=" + submission;
}

// gtest builds a new fixture object for each test, which is why each one calls start() itself,
// with its own options where it needs them.
class BadRequestTest : public ServiceFixture {};

TEST_F(BadRequestTest, EachGetsItsAnswerAndTheServerGoesOn) {
  start();
  const Player p = newPlayer("Keeper");
  const std::string bin = "application/octet-stream";
  // Some rows sit just past a limit: 9223372036854775808 is one more than int64_t holds,
  // 2147483648 is one more than a signed 32-bit integer holds, and a replay of 257 * 1024 = 263168
  // bytes is 1024 over 256 KB. In JSON bodies a wrong shape or type expects 400, while a
  // well-formed value out of range, such as percent 101, expects 422.
  const std::vector<Bad> table = {
      {"malformed JSON", "PUT", "/v1/players/me", "{\"name\": \"x\"", true, 400},
      {"JSON that is not an object", "PUT", "/v1/players/me", "[\"x\"]", true, 400},
      {"an unknown field", "PUT", "/v1/players/me", R"({"name": "x", "admin": true})", true, 400},
      {"a field of the wrong type", "PUT", "/v1/players/me", R"({"name": 7})", true, 400},
      {"a missing field", "PUT", "/v1/players/me", "{}", true, 400},
      {"a name of spaces", "PUT", "/v1/players/me", R"({"name": "   "})", true, 422},
      {"a name with a control character", "PUT", "/v1/players/me", R"({"name": "a\u0007b"})", true, 422},
      {"a name of 21 characters", "PUT", "/v1/players/me", R"({"name": "abcdefghijklmnopqrstu"})", true, 422},
      {"a body over 256 KB", "PUT", "/v1/players/me", std::string(300 * 1024, 'x'), true, 413},
      {"no token", "PUT", "/v1/players/me", R"({"name": "x"})", false, 401},
      {"a body for a new player", "POST", "/v1/players", R"({"name": "x"})", false, 400},
      {"an unknown achievement", "POST", "/v1/achievements/achievement-flying", R"({"percent": 100})", true,
       404},
      {"a percent over 100", "POST", "/v1/achievements/achievement-immortal", R"({"percent": 101})", true,
       422},
      {"a percent as text", "POST", "/v1/achievements/achievement-immortal", R"({"percent": "100"})", true,
       400},
      {"a negative score", "POST", scoreCall(good("-1")), "plays 1", true, 400, bin},
      {"a score of 2^63", "POST", scoreCall(good("9223372036854775808")), "plays 1", true, 400, bin},
      {"a score past 32 bits", "POST", scoreCall(good("2147483648")), "plays 1", true, 400, bin},
      {"a score with letters", "POST", scoreCall(good("12abc")), "plays 1", true, 400, bin},
      {"a submission that is no UUID", "POST", scoreCall(good("10", "1' OR '1'='1")), "plays 1", true, 400,
       bin},
      {"a missing score", "POST", scoreCall("leaderboard=" + std::string(kBoard) + "&submission=" + kUuid),
       "plays 1", true, 400, bin},
      {"a parameter given twice", "POST", scoreCall(good() + "&score=20"), "plays 1", true, 400, bin},
      {"an unknown parameter", "POST", scoreCall(good() + "&verified=true"), "plays 1", true, 400, bin},
      {"a parameter named in bytes that are not UTF-8", "POST", scoreCall(good() + "&%FF%FE=1"), "plays 1",
       true, 400, bin},
      {"an unknown leaderboard", "POST",
       scoreCall("leaderboard=nope&score=1&submission=" + std::string(kUuid)), "plays 1", true, 404, bin},
      {"no replay", "POST", scoreCall(good()), "", true, 400, bin},
      {"a score without a token", "POST", scoreCall(good()), "plays 10", false, 401, bin},
      {"a huge replay", "POST", scoreCall(good()), std::string(257 * 1024, 'r'), true, 413, bin},
      {"a status of no UUID", "GET", "/v1/scores/xyz", "", false, 400},
      {"an unknown submission", "GET", std::string("/v1/scores/") + kUuid, "", false, 404},
      {"the replay of an unknown submission", "GET", std::string("/v1/scores/") + kUuid + "/replay", "",
       false, 404},
      {"an unknown board", "GET", "/v1/leaderboards/nope", "", false, 404},
      {"an unknown window", "GET", "/v1/leaderboards/" + std::string(kBoard) + "?window=month", "", false,
       400},
      {"a limit of 0", "GET", "/v1/leaderboards/" + std::string(kBoard) + "?limit=0", "", false, 400},
      {"a limit of 1000", "GET", "/v1/leaderboards/" + std::string(kBoard) + "?limit=1000", "", false, 400},
      {"around me without a token", "GET", "/v1/leaderboards/" + std::string(kBoard) + "?from=me", "", false,
       401},
      {"an unknown call", "GET", "/v1/secrets", "", false, 404},
      {"a call of the wrong method", "DELETE", "/v1/players/me", "", true, 404},
      {"a path outside the API", "GET", "/etc/passwd", "", false, 404},
  };
  for (const Bad& bad : table) {
    // Names the row in a failure message, as the checks below are the same lines for the whole
    // table.
    SCOPED_TRACE(bad.what);
    Answer a = call(bad.method, bad.target, bad.body, bad.withToken ? p.token : "", bad.contentType);
    EXPECT_EQ(a.status, bad.status) << a.body;
    // Has to stop the test on failure: looking up "error" by key in a JSON array or string would
    // throw instead of reporting the body.
    ASSERT_TRUE(a.json.is_object()) << a.body;
    EXPECT_TRUE(a.json["error"].is_string()) << a.body;
    // Asked after each row rather than once at the end, so that a server brought down by a request
    // is blamed on that request.
    EXPECT_EQ(call("GET", "/v1/health").status, 200);
  }
  // None of them stored anything.
  EXPECT_EQ(call("GET", std::string("/v1/scores/") + kUuid).status, 404);
  // The score rows with a valid submission all use kUuid, so the one lookup above covers them.
  // Zero checks shows that they were refused before their replay reached the checker.
  EXPECT_EQ(replays_.checks(), 0);
}

TEST_F(BadRequestTest, WrongTokensAreRefusedAlike) {
  start();
  const Player p = newPlayer();
  // Too short, one character too long, one too short, and the right length of 64 but unknown. All
  // must get the same message, so the answer does not tell how a token was wrong.
  for (const std::string& token :
       {std::string("0"), p.token + "0", p.token.substr(1), std::string(64, 'f')}) {
    Answer a = call("PUT", "/v1/players/me", R"({"name": "Thief"})", token);
    EXPECT_EQ(a.status, 401) << token;
    EXPECT_EQ(a.json["error"], "unknown token");
  }
  httplib::Client client("127.0.0.1", port_);
  // The token itself is right and only the scheme is wrong. With a body of "{}" an accepted token
  // would lead to 400 for the missing name, so 401 shows that the scheme was refused.
  const auto basic =
      client.Put("/v1/players/me", {{"Authorization", "Basic " + p.token}}, "{}", "application/json");
  // httplib's result is empty when no answer came, and must not be dereferenced then.
  ASSERT_TRUE(basic);
  EXPECT_EQ(basic->status, 401);
}

TEST_F(BadRequestTest, ABusyPlayerOrAddressIsToldToWait) {
  ServicesApi::Options api;
  api.playerRate = 1;
  api.playerBurst = 3;
  api.accountBurst = 2;
  start({}, api);
  const Player p = newPlayer();
  const std::string name = R"({"name": "Quick"})";
  // Uses up the burst of 3. The next call is refused because steady_ has not moved and nothing has
  // refilled.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(call("PUT", "/v1/players/me", name, p.token).status, 200);
  Answer refused = call("PUT", "/v1/players/me", name, p.token);
  EXPECT_EQ(refused.status, 429);
  EXPECT_FALSE(refused.retryAfter.empty());
  // Another player is not held up, and the bucket refills with time.
  newPlayer();
  // The two newPlayer() calls have used the accountBurst of 2, so a third account is refused.
  EXPECT_EQ(call("POST", "/v1/players", "{}").status, 429);
  // At a rate of 1 a second, 1.5 seconds bring back enough for one call, which the next line
  // spends.
  steady_ = steady_ + 1.5;
  EXPECT_EQ(call("PUT", "/v1/players/me", name, p.token).status, 200);
}

TEST_F(BadRequestTest, AFullCheckQueueAnswers503WithRetryAfter) {
  CheckPool::Options checks;
  checks.workers = 1;
  checks.capacity = 2;
  start(checks);
  const Player p = newPlayer();
  // The "held" replays stay unfinished until replays_.open(). The third is refused whether or not
  // the worker has already taken the first, so a check in progress has to count towards the
  // capacity of 2.
  EXPECT_EQ(submit(p, 1, "held 1", "00000000-0000-4000-8000-000000000001").status, 202);
  EXPECT_EQ(submit(p, 2, "held 2", "00000000-0000-4000-8000-000000000002").status, 202);
  Answer full = submit(p, 3, "held 3", "00000000-0000-4000-8000-000000000003");
  EXPECT_EQ(full.status, 503) << full.body;
  EXPECT_EQ(full.retryAfter, "2");
  // The refused submission must leave no trace, as the client is told to send it again under the
  // same UUID, which happens below.
  EXPECT_EQ(call("GET", "/v1/scores/00000000-0000-4000-8000-000000000003").status, 404);
  replays_.open();
  // Waits for a held check to finish before sending again; with both still held, the resend would
  // get 503 too.
  EXPECT_EQ(settled("00000000-0000-4000-8000-000000000002"), "verified");
  EXPECT_EQ(submit(p, 3, "held 3", "00000000-0000-4000-8000-000000000003").status, 202);
  EXPECT_EQ(settled("00000000-0000-4000-8000-000000000003"), "verified");
}

}  // namespace
}  // namespace ll::test
