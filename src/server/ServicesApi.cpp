// ServicesApi — the game-services calls: accounts, names, achievements, checked scores and boards.
#include "server/ServicesApi.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/standin/DisplayName.h"
#include "server/BoardWindows.h"
#include "server/SqlBackend.h"
#include "server/Tokens.h"

namespace ll {

namespace {

using nlohmann::json;

// Answers that stop a call: thrown inside a handler, turned into {"error": ...} by `handle`.
struct Refusal {
  int status;
  std::string message;
  std::vector<std::pair<std::string, std::string>> headers = {};
};

// Text from outside (an unknown parameter's name quoted in an error) may not be UTF-8: it is written
// with replacement characters rather than refused.
std::string text(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

ApiResponse answer(int status, const json& body) {
  return {status, text(body), "application/json", {}};
}

ApiResponse errorAnswer(const Refusal& r) {
  auto out = answer(r.status, {{"error", r.message}});
  out.headers = r.headers;
  return out;
}

// A slash at the end adds no part, so "/v1/players/" splits like "/v1/players", but a doubled
// slash inside the path leaves an empty part between its neighbours. An empty path gives no parts
// at all.
std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t at = 0;
  while (at < path.size()) {
    const size_t slash = path.find('/', at);
    const size_t end = slash == std::string::npos ? path.size() : slash;
    parts.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  return parts;  // "/v1/players" -> "", "v1", "players"
}

// The query's values by name; a name given twice, or one the call does not take, is refused.
std::map<std::string, std::string> queryOf(const ApiRequest& request, const std::set<std::string>& allowed) {
  std::map<std::string, std::string> out;
  for (const auto& [name, value] : request.query) {
    if (!allowed.count(name)) throw Refusal{400, "unknown query parameter \"" + name + "\""};
    if (!out.emplace(name, value).second) throw Refusal{400, "query parameter \"" + name + "\" given twice"};
  }
  return out;
}

void noQuery(const ApiRequest& request) {
  queryOf(request, {});
}

// A JSON object with exactly the named members (each of the given kind).
json strictObject(const std::string& body, const std::map<std::string, json::value_t>& members) {
  // With exceptions turned off, bad JSON comes back as a discarded value, so it can be answered
  // with 400 instead of ending up as an internal error.
  json value = json::parse(body, nullptr, false);
  if (value.is_discarded()) throw Refusal{400, "the body is not JSON"};
  if (!value.is_object()) throw Refusal{400, "the body must be a JSON object"};
  for (const auto& [key, member] : value.items()) {
    const auto want = members.find(key);
    if (want == members.end()) throw Refusal{400, "unknown field \"" + key + "\""};
    // number_float stands for a number of either kind here: the parser types 50 as an integer and
    // 50.5 as a float, and both must pass.
    const bool number = want->second == json::value_t::number_float;
    if (number ? !member.is_number() : member.type() != want->second)
      throw Refusal{400, "\"" + key + "\" has the wrong type"};
  }
  for (const auto& [key, kind] : members)
    if (!value.contains(key)) throw Refusal{400, "\"" + key + "\" is missing"};
  return value;
}

// from_chars skips no spaces and takes no leading plus, and reports overflow in `ec`. Comparing
// `ptr` with the end refuses trailing text, so "12" passes and "12abc" does not. Both `min` and
// `max` are allowed values.
int64_t wholeNumber(const std::string& text, const char* name, int64_t min, int64_t max) {
  int64_t value = 0;
  const auto* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max)
    throw Refusal{400, std::string(name) + " must be a whole number from " + std::to_string(min) + " to " +
                           std::to_string(max)};
  return value;
}

// The reason is given only for a rejected score; the other statuses go out without the field.
json submissionJson(const Submission& s) {
  json out = {{"submission", s.id}, {"leaderboard", s.leaderboard}, {"score", s.score}, {"status", s.status}};
  if (s.status == "rejected") out["reason"] = s.reason;
  return out;
}

constexpr int64_t kMaxScore = 2147483647;  // the game keeps its score in 32 bits
constexpr int64_t kMaxBoardRows = 100;

}  // namespace

// The limiters and the cache read `options_`, not the parameter, which has been moved from by
// then. This relies on `options_` being declared before them in the class, since members are
// initialised in that order.
ServicesApi::ServicesApi(Storage& storage, CheckPool& checks, Options options)
    : storage_(storage),
      checks_(checks),
      options_(std::move(options)),
      perAddress_(options_.addressRate, options_.addressBurst),
      perPlayer_(options_.playerRate, options_.playerBurst),
      accounts_(options_.accountRate, options_.accountBurst),
      tops_(options_.topFreshFor) {}

// The address limit comes first, so a refused call costs no parsing and no database work.
// StorageUnavailable must be caught before std::exception, its base, or an unreachable database
// would be answered with 500 rather than 503.
ApiResponse ServicesApi::handle(const ApiRequest& request) {
  try {
    if (!perAddress_.allow(request.address, options_.steady()))
      throw Refusal{429, "too many requests from this address", {{"Retry-After", "1"}}};
    if (request.body.size() > options_.maxBody) throw Refusal{413, "the body is larger than 256 KB"};
    return route(request, splitPath(request.path));
  } catch (const Refusal& r) {
    return errorAnswer(r);
  } catch (const StorageUnavailable& e) {
    if (options_.log) options_.log(std::string("database unavailable: ") + e.what());
    return errorAnswer({503, "the database is unavailable", {{"Retry-After", "5"}}});
  } catch (const std::exception& e) {
    // The exception's text goes to the log only; the caller gets a fixed message.
    if (options_.log) options_.log(std::string("internal error: ") + e.what());
    return errorAnswer({500, "internal error"});
  }
}

// A path starts with a slash, so its first part is empty and the call's name is the third. A known
// name with the wrong method or number of parts falls through to the 404 at the end.
ApiResponse ServicesApi::route(const ApiRequest& request, const std::vector<std::string>& parts) {
  const std::string& m = request.method;
  const size_t n = parts.size();
  if (n < 3 || !parts[0].empty() || parts[1] != "v1") throw Refusal{404, "no such call"};
  const std::string& what = parts[2];
  if (what == "health" && n == 3 && m == "GET") return health();
  if (what == "players" && n == 3 && m == "POST") return createPlayer(request);
  if (what == "players" && n == 4 && parts[3] == "me" && m == "PUT") return rename(request);
  if (what == "achievements" && n == 4 && m == "POST") return achieve(request, parts[3]);
  if (what == "scores" && n == 3 && m == "POST") return submit(request);
  if (what == "scores" && (n == 4 || (n == 5 && parts[4] == "replay")) && m == "GET") {
    noQuery(request);
    return score(parts[3], n == 5);
  }
  if (what == "leaderboards" && n == 3 && m == "GET") {
    noQuery(request);
    return boards();
  }
  if (what == "leaderboards" && n == 4 && m == "GET") return board(request, parts[3]);
  throw Refusal{404, "no such call"};
}

// A failing ping throws, and `handle` turns that into the 503 or 500 answer.
ApiResponse ServicesApi::health() {
  storage_.ping();
  return answer(200, {{"status", "ok"}});
}

// The body may be empty or {}. The stricter account bucket is charged only after those checks, so
// a malformed call uses up none of the address's new accounts. At the default rate of 0.2 a new
// one is allowed every five seconds once the burst of 10 is spent.
ApiResponse ServicesApi::createPlayer(const ApiRequest& request) {
  noQuery(request);
  if (!request.body.empty()) strictObject(request.body, {});
  if (!accounts_.allow(request.address, options_.steady()))
    throw Refusal{429, "too many new players from this address", {{"Retry-After", "10"}}};
  const std::string id = newUuid(), token = newToken();
  // Storage receives the token's hash alone, so this answer is the one place where the caller is
  // given the token.
  storage_.addPlayer(id, tokenHash(token), options_.now());
  return answer(201, {{"player", id}, {"token", token}});
}

// When this returns nothing, `refusal` has been filled and the caller must return it as it is. The
// scheme must match "Bearer " exactly, and a header with nothing after it counts as having no
// token.
std::optional<std::string> ServicesApi::authenticate(const ApiRequest& request, ApiResponse& refusal) {
  constexpr std::string_view bearer = "Bearer ";
  const std::string& header = request.authorization;
  if (header.size() <= bearer.size() || header.compare(0, bearer.size(), bearer) != 0) {
    refusal = errorAnswer({401, "a token is needed: Authorization: Bearer TOKEN"});
    return std::nullopt;
  }
  const std::string hash = tokenHash(std::string_view(header).substr(bearer.size()));
  const auto found = storage_.playerByToken(hash);
  if (!found || !sameHash(found->second, hash)) {
    refusal = errorAnswer({401, "unknown token"});
    return std::nullopt;
  }
  // The bucket is keyed by the player's id, so one player's calls from several addresses share it.
  // It is charged after the token is recognised; calls with unknown tokens count against the
  // address alone.
  if (!perPlayer_.allow(found->first, options_.steady())) {
    refusal = errorAnswer({429, "too many requests from this player", {{"Retry-After", "1"}}});
    return std::nullopt;
  }
  return found->first;
}

// The player is authenticated before the body is read, so a caller without a valid token gets 401
// whatever the body holds. The name stored and answered is the one displayName returns, not the
// raw text.
ApiResponse ServicesApi::rename(const ApiRequest& request) {
  noQuery(request);
  ApiResponse refusal;
  const auto player = authenticate(request, refusal);
  if (!player) return refusal;
  const json body = strictObject(request.body, {{"name", json::value_t::string}});
  const auto name = displayName(body["name"].get<std::string>());
  if (!name) throw Refusal{422, "a name is 1 to 20 printable characters"};
  storage_.setName(*player, *name);
  return answer(200, {{"player", *player}, {"name", *name}});
}

ApiResponse ServicesApi::achieve(const ApiRequest& request, const std::string& id) {
  noQuery(request);
  ApiResponse refusal;
  const auto player = authenticate(request, refusal);
  if (!player) return refusal;
  const auto& known = options_.achievements;
  if (std::find(known.begin(), known.end(), id) == known.end()) throw Refusal{404, "no such achievement"};
  const json body = strictObject(request.body, {{"percent", json::value_t::number_float}});
  const double percent = body["percent"].get<double>();
  // Finiteness is tested by itself because NaN compares false with both bounds and would pass
  // them.
  if (!std::isfinite(percent) || percent < 0 || percent > 100)
    throw Refusal{422, "percent is a number from 0 to 100"};
  // Storage answers with the highest percent kept, so a report of 40 after one of 70 is answered
  // with 70, and an unlocked achievement stays unlocked.
  const double kept = storage_.reportProgress(*player, id, percent, options_.now());
  return answer(200, {{"achievement", id}, {"percent", kept}, {"unlocked", kept >= 100}});
}

// The submission id is chosen by the client, which makes sending again harmless: the first call
// stores the score and queues its check, and later ones with the same id and score are told how it
// stands.
ApiResponse ServicesApi::submit(const ApiRequest& request) {
  ApiResponse refusal;
  const auto player = authenticate(request, refusal);
  if (!player) return refusal;
  auto q = queryOf(request, {"leaderboard", "score", "submission"});
  for (const char* name : {"leaderboard", "score", "submission"})
    if (!q.count(name)) throw Refusal{400, std::string("query parameter \"") + name + "\" is missing"};
  Submission s;
  s.id = canonicalUuid(q["submission"]);
  if (s.id.empty()) throw Refusal{400, "submission must be a UUID"};
  s.leaderboard = q["leaderboard"];
  if (!knownLeaderboard(s.leaderboard)) throw Refusal{404, "no such leaderboard"};
  s.score = wholeNumber(q["score"], "score", 0, kMaxScore);
  if (request.body.empty()) throw Refusal{400, "the body must be the game's replay"};
  s.player = *player;
  s.received = options_.now();
  s.replay = request.body;
  // Looking the id up first lets a retry be answered even when the check queue is full, as it
  // needs no place there. The replay is not loaded, since nothing below uses it.
  auto stored = storage_.submission(s.id, false);
  if (!stored) {
    // The place in the queue is taken before the row is written, so a full queue refuses the score
    // without leaving a pending row behind.
    if (!checks_.reserve())
      throw Refusal{503, "too many scores are waiting for their check", {{"Retry-After", "2"}}};
    try {
      stored = storage_.addSubmission(s);
    } catch (...) {
      // If storing fails no check will follow, so the reserved place is given back; otherwise each
      // failure would shrink the queue for good.
      checks_.release();
      throw;
    }
    // The id is queued only once the row is stored, under the place reserved above.
    checks_.add(stored->id);
  }
  // Sent again (a retry, or twice at once): the one already stored answers, if it is the same score.
  if (stored->player != s.player || stored->leaderboard != s.leaderboard || stored->score != s.score)
    throw Refusal{409, "this submission id was used for another score"};
  // 202 tells the client to ask again later through `score`; 200 means the check has settled it
  // either way.
  return answer(stored->status == "pending" ? 202 : 200, submissionJson(*stored));
}

// No token is needed here. The replay is read from storage only when it was asked for, so polling
// for a status stays cheap.
ApiResponse ServicesApi::score(const std::string& text, bool replay) {
  const std::string id = canonicalUuid(text);
  if (id.empty()) throw Refusal{400, "submission must be a UUID"};
  const auto s = storage_.submission(id, replay);
  if (!s) throw Refusal{404, "no such submission"};
  if (!replay) return answer(200, submissionJson(*s));
  // Only a checked score's replay is public, so anyone can watch what a board's run was.
  if (s->status != "verified") throw Refusal{404, "only a verified score's replay is public"};
  return {200, s->replay, "application/octet-stream", {}};
}

ApiResponse ServicesApi::boards() {
  json list = json::array();
  for (const auto& id : options_.leaderboards)
    list.push_back({{"id", id}, {"windows", {"day", "week", "all"}}});
  return answer(200, {{"leaderboards", list}});
}

ApiResponse ServicesApi::board(const ApiRequest& request, const std::string& id) {
  auto q = queryOf(request, {"window", "from", "limit"});
  if (!knownLeaderboard(id)) throw Refusal{404, "no such leaderboard"};
  const auto window = windowNamed(q.count("window") ? q["window"] : "all");
  if (!window) throw Refusal{400, "window is day, week or all"};
  const std::string from = q.count("from") ? q["from"] : "top";
  if (from != "top" && from != "me") throw Refusal{400, "from is top or me"};
  const int64_t limit = q.count("limit") ? wholeNumber(q["limit"], "limit", 1, kMaxBoardRows) : 10;
  std::optional<std::string> player;
  // The top is open to callers without a token, but one that is sent must be valid: a bad token is
  // refused rather than ignored. With a token the answer also carries the player's own standing in
  // `me`.
  if (!request.authorization.empty() || from == "me") {
    ApiResponse refusal;
    player = authenticate(request, refusal);
    if (!player) return refusal;
  }
  // The window's start is worked out once, so the standing and the entries describe the same day
  // or week even if the clock passes into the next one during the call.
  const BoardSlice slice{id, *window, windowStart(*window, options_.now())};
  json me = nullptr;
  if (player)
    if (const auto standing = storage_.standing(slice, *player))
      me = {{"rank", standing->rank}, {"score", standing->score}};
  const auto listed = [](const std::vector<BoardEntry>& board) {
    json entries = json::array();
    for (const auto& e : board)
      entries.push_back({{"rank", e.rank}, {"player", e.player}, {"name", e.name}, {"score", e.score}});
    return entries;
  };
  std::string entries;
  // A player with no score in this window has no place to show the board around, so "me" falls
  // back to the top and `me` stays null.
  if (from == "me" && !me.is_null()) {
    entries = text(listed(storage_.around(slice, *player, limit)));
  } else {
    // The key holds everything that changes the list. With the start in it, a new day or week
    // never gets the previous one's entries. The player is left out because the top is the same
    // for everyone.
    const std::string key =
        id + "/" + windowName(*window) + "/" + std::to_string(slice.start) + "/" + std::to_string(limit);
    // What is cached is the finished JSON text, so an answer from memory saves both the query and
    // the writing of it.
    entries = tops_.get(key, options_.steady(), [&] { return text(listed(storage_.top(slice, limit))); });
  }
  // The entries are JSON text already, so the object is joined by hand; putting them in a json
  // value would quote them as a string.
  return {200, "{\"entries\":" + entries + ",\"me\":" + text(me) + "}", "application/json", {}};
}

bool ServicesApi::knownLeaderboard(const std::string& id) const {
  const auto& known = options_.leaderboards;
  return std::find(known.begin(), known.end(), id) != known.end();
}

}  // namespace ll
