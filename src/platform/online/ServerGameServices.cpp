// ServerGameServices — the game-services client of a `lumberlanes serve` server, over any transport.
//
// Everything that talks to the server runs on the transport's thread, one request at a time (`pump`);
// the game's calls only change what is kept and ask that thread to look. What the server never took stays
// in the outbox, so a report that got no answer is sent again, under the same submission id for a score,
// and counts once.
#include "platform/online/ServerGameServices.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/standin/DisplayName.h"

namespace ll {

namespace {

using Json = nlohmann::json;

// A new submission's id: the server keeps one submission per id, so a retry can never count twice.
std::string newSubmission() {
  // The generator is shared by the whole process, so it needs a lock of its own: the mutex_ of one
  // client does not keep out another client.
  static std::mutex mutex;
  static std::mt19937_64 random(
      std::random_device{}() ^
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::lock_guard lock(mutex);
  char text[40];
  const uint64_t a = random(), b = random();
  // The layout of a random (version 4) UUID: 36 characters and the terminator fit in text. The
  // third group starts with a fixed 4, and the fourth with 8 to b: top bits 0xffff are masked to
  // 0x3fff and become 0xbfff.
  std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>(a & 0xfff),
                static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3fff)),
                static_cast<unsigned long long>(b & 0xffffffffffffull));
  return text;
}

// For kName the id carries the name itself. The serial is left to add() and the submission to
// reportScore().
OutboxReport report(OutboxReport::Kind kind, std::string id, double value, BehaviourId owner,
                    GameServices::Done done) {
  OutboxReport r;
  r.kind = kind;
  r.id = std::move(id);
  r.value = value;
  r.owner = owner;
  r.done = std::move(done);
  return r;
}

// Parses without exceptions: a body that is not JSON gives a discarded value, which is no object,
// so text() and number() find nothing in it.
Json parsed(const std::string& body) {
  return Json::parse(body, nullptr, false);
}

// A value that is no object, a missing key and a value of another type all give "", so callers
// test for empty only.
std::string text(const Json& object, const char* key) {
  if (!object.is_object()) return "";
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

// Integers only: 3.0 and "3" both count as missing.
std::optional<int64_t> number(const Json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number_integer()) return std::nullopt;
  return found->get<int64_t>();
}

// The server's words for a refusal, or its status when it gave none.
std::string refusal(const ServicesResponse& response) {
  const std::string error = text(parsed(response.body), "error");
  return error.empty() ? "status " + std::to_string(response.status) : error;
}

// No answer, or the server is too busy to take one: try again later.
bool unreachable(const ServicesResponse& response) {
  return response.status == 0 || response.status == 429 || response.status >= 500;
}

}  // namespace

// retry_ is set from options_, not from the moved parameter; this works because the class declares
// options_ first.
ServerGameServices::ServerGameServices(std::unique_ptr<ServicesTransport> transport, Options options)
    : options_(std::move(options)), transport_(std::move(transport)), retry_(options_.firstRetry) {
  if (!options_.dataPath.empty()) {
    ServicesFile::Desc file;
    file.path = options_.dataPath;
    file.what = "the services account and the reports not sent yet";
    file.saveLock = options_.saveLock;
    file.timer = options_.timer;
    file.log = options_.log;
    file.parse = [this](const std::string& text) { return data_.read(text); };
    // This takes mutex_ itself, so it must not run on a thread that already holds it.
    file.write = [this](std::string& text) {
      std::lock_guard lock(mutex_);
      data_.write(text);
    };
    // The outbox is what keeps a report from being lost: it follows each change closely.
    file.spacing = std::chrono::milliseconds(100);
    file_ = std::make_unique<ServicesFile>(std::move(file));
  }
  // Serials are given anew in each run and start at 1, because 0 in sending_ means that no report
  // is on its way. The checks kept from an earlier run are due at once, and the kick sends what
  // was left over without waiting for a call from the game.
  std::lock_guard lock(mutex_);
  for (OutboxReport& report : data_.reports) report.serial = ++serials_;
  unlockedCount_ = data_.unlocked.size();
  for (const OutboxCheck& check : data_.checking)
    polls_.push_back({check.submission, options_.firstPoll, true});
  kick();
}

// The transport has to be stopped before the members go, since its tasks hold this pointer.
ServerGameServices::~ServerGameServices() {
  disconnect();
}

void ServerGameServices::connect(NotificationQueue& queue) {
  std::lock_guard lock(mutex_);
  queue_ = &queue;
}

// Stops in two steps. The flag and the queue change under the lock, but the transport is stopped
// without it: a task that is just running may need mutex_ to finish, and a stop that waits for
// that task would hang.
void ServerGameServices::disconnect() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    queue_ = nullptr;
  }
  transport_->stop();
  std::lock_guard lock(mutex_);
  // The request that was cut off may never be answered, so nothing else would clear this.
  busy_ = false;
  idle_.notify_all();
}

// With a token the result is posted at once, through a report that never enters the outbox.
// Without one the caller waits in signIns_, which is enough to make needsAccount() ask for an
// account.
void ServerGameServices::authenticate(BehaviourId owner, Done done) {
  std::lock_guard lock(mutex_);
  if (!data_.token.empty()) {
    OutboxReport answered = report(OutboxReport::Kind::kAchievement, "", 0, owner, std::move(done));
    return answer(answered, true);
  }
  signIns_.emplace_back(owner, std::move(done));
  kick();
}

void ServerGameServices::reportProgress(BehaviourId owner, const std::string& achievement, double percent,
                                        Done done) {
  OutboxReport report =
      ll::report(OutboxReport::Kind::kAchievement, achievement, percent, owner, std::move(done));
  std::lock_guard lock(mutex_);
  // The id goes into the request's path as it stands, so it has to pass plainId. The range is
  // written as a negated test so that NaN is refused too.
  if (!ServerOutbox::plainId(achievement) || !(percent >= 0 && percent <= 100)) return answer(report, false);
  // The game reports an unlocked achievement again at every chance: the server has it already.
  if (data_.unlocked.count(achievement)) return answer(report, true);
  // One waiting report per achievement is enough: 40 followed by 60 becomes a single report of 60.
  // The one on its way is passed over, because its request already holds the old value and
  // tookReport() will erase it; the 60 then becomes a report of its own.
  for (OutboxReport& waiting : data_.reports) {
    if (waiting.kind != OutboxReport::Kind::kAchievement || waiting.id != achievement ||
        waiting.serial == sending_)
      continue;
    waiting.value = std::max(waiting.value, percent);
    changed();
    return answer(report, true);
  }
  add(std::move(report));
}

// Under the lock.
void ServerGameServices::add(OutboxReport report) {
  // Every new report gets its serial here, before it can be chosen for sending.
  report.serial = ++serials_;
  data_.reports.push_back(std::move(report));
  changed();
  kick();
}

// Under the lock: the report with this serial, if it is still kept.
OutboxReport* ServerGameServices::find(uint64_t serial) {
  // A report is looked up by serial because the list can change while its request is out. Serial 0
  // matches nothing.
  for (OutboxReport& report : data_.reports)
    if (report.serial == serial) return &report;
  return nullptr;
}

void ServerGameServices::reportScore(BehaviourId owner, int64_t score, const std::string& leaderboard,
                                     Done done) {
  OutboxReport report = ll::report(OutboxReport::Kind::kScore, leaderboard, 0, owner, std::move(done));
  std::lock_guard lock(mutex_);
  if (!ServerOutbox::plainId(leaderboard) || score < 0) return answer(report, false);
  // A record game reports every new best: the game's last one is its score, and its replay proves it.
  for (OutboxReport& waiting : data_.reports) {
    // An empty replay marks a score whose game is still on. Such a score only rises: 1200 followed
    // by 900 stays 1200. Once the replay is attached the report is left alone, and the next game
    // starts a new one.
    if (waiting.kind != OutboxReport::Kind::kScore || waiting.id != leaderboard || !waiting.replay.empty())
      continue;
    waiting.value = std::max(waiting.value, static_cast<double>(score));
    changed();
    return answer(report, true);
  }
  // Made once and kept with the report, so each retry carries the same id.
  report.submission = newSubmission();
  report.value = static_cast<double>(score);
  // Has to come before the move below. It also clears the handler, so the later answer of the
  // server is not posted as a second result.
  answer(report, true);
  add(std::move(report));  // it goes once its game has ended
}

void ServerGameServices::showLeaderboard() {
  ++leaderboardShown_;
  ++revision_;
}

// Attaches one replay to each score still without one, whatever its leaderboard. replayFile runs
// only if such a score exists, and under mutex_, so it must not call back into this object. If it
// gives no bytes, the scores go on waiting.
void ServerGameServices::gameRecorded(const std::function<std::string()>& replayFile) {
  std::lock_guard lock(mutex_);
  std::string bytes;
  for (OutboxReport& report : data_.reports) {
    if (report.kind != OutboxReport::Kind::kScore || !report.replay.empty()) continue;
    if (bytes.empty()) bytes = replayFile();
    report.replay = bytes;
  }
  if (bytes.empty()) return;
  changed();
  kick();
}

std::vector<std::string> ServerGameServices::unlocked() const {
  std::lock_guard lock(mutex_);
  return {data_.unlocked.begin(), data_.unlocked.end()};
}

void ServerGameServices::refresh(const std::string& leaderboard, LeaderboardWindow window) {
  if (!ServerOutbox::plainId(leaderboard)) return;
  std::lock_guard lock(mutex_);
  const Read read{leaderboard, window, false};
  // The front read stays in the list until it is answered, so this also catches a read already on
  // its way. A read of the entries around the player is not equal to this one and does not block
  // it.
  if (std::find(reads_.begin(), reads_.end(), read) != reads_.end()) return;
  reads_.push_back(read);
  ++revision_;
  kick();
}

Leaderboard ServerGameServices::board(const std::string& leaderboard, LeaderboardWindow window) const {
  std::lock_guard lock(mutex_);
  const auto found = boards_.find({leaderboard, window});
  Leaderboard board = found == boards_.end() ? Leaderboard{} : found->second;
  // Worked out on each call from the reads still listed, the follow-up read around the player
  // included; the flag in the stored board is not used.
  board.loading = std::any_of(reads_.begin(), reads_.end(), [&](const Read& read) {
    return read.leaderboard == leaderboard && read.window == window;
  });
  return board;
}

// Lists scores by stage: those still in the outbox, those being checked, then this session's
// rejected ones.
std::vector<PendingScore> ServerGameServices::pending() const {
  std::lock_guard lock(mutex_);
  std::vector<PendingScore> out;
  for (const OutboxReport& report : data_.reports)
    if (report.kind == OutboxReport::Kind::kScore)
      out.push_back({report.id, static_cast<int64_t>(report.value), PendingScore::State::kUnsent, ""});
  for (const OutboxCheck& check : data_.checking)
    out.push_back({check.leaderboard, check.score, PendingScore::State::kChecking, ""});
  out.insert(out.end(), rejected_.begin(), rejected_.end());
  return out;
}

std::string ServerGameServices::name() const {
  std::lock_guard lock(mutex_);
  return data_.name;
}

// The name is kept locally at once and sent as a report. Choosing the present name again succeeds
// without sending anything.
bool ServerGameServices::setName(const std::string& name) {
  const std::optional<std::string> clean = displayName(name);
  if (!clean) return false;
  std::lock_guard lock(mutex_);
  if (*clean == data_.name) return true;
  data_.name = *clean;
  // Only the newest waiting name matters. If A is on its way, B waits and C is chosen, B is
  // dropped and C goes out after A, so C is the name that stays.
  std::erase_if(data_.reports, [&](const OutboxReport& r) {
    return r.kind == OutboxReport::Kind::kName && r.serial != sending_;
  });
  add(report(OutboxReport::Kind::kName, *clean, 0, {}, nullptr));
  return true;
}

// Counts everything in the outbox: also the report on its way and scores whose game is still on.
size_t ServerGameServices::unsent() const {
  std::lock_guard lock(mutex_);
  return data_.reports.size();
}

size_t ServerGameServices::checking() const {
  std::lock_guard lock(mutex_);
  return data_.checking.size();
}

// The lock is let go while waiting, and changed() wakes the wait to test again. A score whose game
// has not ended stays in the outbox, so it holds this up until the time is over.
bool ServerGameServices::drain(double seconds, bool checked) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, std::chrono::duration<double>(seconds),
                        [&] { return data_.reports.empty() && (!checked || data_.checking.empty()); });
}

// Called without mutex_, because writing the file takes it.
void ServerGameServices::flush() {
  if (file_) file_->flush();
}

// Many calls before the next pump() become one task. Scheduling it instead of pumping here
// matters, as the caller holds mutex_ and pump() locks it.
void ServerGameServices::kick() {
  if (kicked_ || stopped_) return;
  kicked_ = true;
  transport_->later(0, [this] { pump(); });
}

// The transport's thread: at most one request on its way, and none while a backoff runs.
void ServerGameServices::pump() {
  ServicesRequest request;
  std::string subject;
  Step step;
  {
    std::lock_guard lock(mutex_);
    // Cleared before the early returns, or no later kick could schedule a pump. Nothing is lost by
    // returning while busy or waiting: answered() and the end of the backoff both pump again.
    kicked_ = false;
    if (stopped_ || busy_ || waiting_) return;
    step = choose(request, subject);
    if (step == Step::kNone) {
      idle_.notify_all();
      return;
    }
    busy_ = true;
  }
  // Sent without the lock, since the answer arrives in answered(), which takes it.
  transport_->send(std::move(request), [this, step, subject](ServicesResponse response) {
    answered(step, subject, std::move(response));
  });
}

// Under the lock. An account is made only when something needs it: a sign-in, or a report that can
// go now. Wanted boards and a score without its replay do not ask for one.
bool ServerGameServices::needsAccount() const {
  return data_.token.empty() &&
         (!signIns_.empty() ||
          std::any_of(data_.reports.begin(), data_.reports.end(), [](const OutboxReport& r) {
            return r.kind != OutboxReport::Kind::kScore || !r.replay.empty();
          }));
}

// Under the lock. The player waits on a board, so reads go first; then the oldest report that can go
// (a score whose game is still on cannot); then the checks due.
ServerGameServices::Step ServerGameServices::choose(ServicesRequest& request, std::string& subject) {
  if (needsAccount()) {
    request = {"POST", "/v1/players", "{}", "application/json", ""};
    return Step::kAccount;
  }
  request.token = data_.token;
  if (!reads_.empty()) {
    // The read is not taken off here, so it survives a request that gets no answer. While it is
    // out, others may only append to reads_, because tookRead() takes the front as the one
    // answered.
    const Read& read = reads_.front();
    request.method = "GET";
    request.target = "/v1/leaderboards/" + read.leaderboard +
                     "?window=" + leaderboardWindowName(read.window) +
                     (read.around ? "&from=me&limit=" + std::to_string(kAround)
                                  : "&from=top&limit=" + std::to_string(kTop));
    return Step::kRead;
  }
  for (const OutboxReport& report : data_.reports) {
    // Skipped, not waited for, so a game in progress does not hold up achievements and names
    // behind it.
    if (report.kind == OutboxReport::Kind::kScore && report.replay.empty()) continue;
    if (report.kind == OutboxReport::Kind::kAchievement) {
      request = {"POST", "/v1/achievements/" + report.id, Json{{"percent", report.value}}.dump(),
                 "application/json", data_.token};
    } else if (report.kind == OutboxReport::Kind::kName) {
      request = {"PUT", "/v1/players/me", Json{{"name", report.id}}.dump(), "application/json", data_.token};
    } else {
      // The cast gives 1200 in the address; to_string of the double would give 1200.000000.
      request = {"POST",
                 "/v1/scores?leaderboard=" + report.id + "&score=" +
                     std::to_string(static_cast<int64_t>(report.value)) + "&submission=" + report.submission,
                 report.replay, "application/octet-stream", data_.token};
    }
    // Marks the report as out: tookReport() and away() find it by this serial, and
    // reportProgress() and setName() leave it as it is.
    sending_ = report.serial;
    return Step::kReport;
  }
  // Checks are read without a token. A poll stays due until its answer is handled, so one that
  // meets an unreachable server is asked again after the backoff.
  for (const Poll& poll : polls_) {
    if (!poll.due) continue;
    request = {"GET", "/v1/scores/" + poll.submission, "", "", ""};
    subject = poll.submission;
    return Step::kPoll;
  }
  return Step::kNone;
}

void ServerGameServices::answered(Step step, const std::string& subject, ServicesResponse response) {
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    busy_ = false;
    // Comes first, so that with no usable answer no read, report or check is removed.
    if (unreachable(response)) {
      away(step, response);
      return;
    }
    // Any real answer ends the backoff, a refusal too. The revision moves only when the offline
    // state really changes.
    retry_ = options_.firstRetry;
    if (offline_.exchange(false)) ++revision_;
    // A poll carries no token, so a 401 to it says nothing about the account.
    if (response.status == 401 && step != Step::kPoll) {
      // The server no longer knows the account (its database was replaced): a new one, then again.
      say("The services server no longer knows this installation's account; making a new one.");
      data_.token.clear();
      data_.player.clear();
      // The report stays in the outbox and is chosen again once there is a new token.
      sending_ = 0;
      changed();
    } else if (step == Step::kAccount) {
      tookAccount(response);
    } else if (step == Step::kRead) {
      tookRead(response);
    } else if (step == Step::kReport) {
      tookReport(response);
    } else {
      tookPoll(subject, response);
    }
  }
  // Outside the lock, which pump() takes itself. It goes straight on to the next piece of work;
  // after a failed account request waiting_ is set, and it returns at once.
  pump();
}

// Under the lock. The first attempt's handlers hear false; the report stays, and everything waits.
void ServerGameServices::away(Step step, const ServicesResponse& response) {
  if (!offline_.exchange(true)) ++revision_;
  if (step == Step::kAccount) answerSignIns(false);
  // Answering clears the handler, so a later success of the same report is not posted as a second
  // result.
  if (OutboxReport* report = find(sending_)) answer(*report, false);
  sending_ = 0;
  waiting_ = true;
  // With the default limits the waits are 1, 2, 4, 8, 16, 32 and then 60 seconds. A longer
  // Retry-After stretches one wait, up to lastRetry: at 1, a value of 5 waits 5 seconds and 300
  // waits 60, and the next step is 2 either way.
  const double wait = std::max(retry_, std::min(response.retryAfter, options_.lastRetry));
  retry_ = std::min(retry_ * 2, options_.lastRetry);
  transport_->later(wait, [this] {
    {
      std::lock_guard lock(mutex_);
      waiting_ = false;
    }
    pump();
  });
}

void ServerGameServices::tookAccount(const ServicesResponse& response) {
  const Json body = parsed(response.body);
  const std::string player = text(body, "player"), token = text(body, "token");
  // Both ids must pass plainId, and only status 201 counts as an account made.
  if (response.status != 201 || !ServerOutbox::plainId(player) || !ServerOutbox::plainId(token)) {
    say("The services server did not make an account (" + refusal(response) + ").");
    answerSignIns(false);
    // Treated like a server that is away, so the next attempt waits instead of following at once.
    away(Step::kAccount, response);
    return;
  }
  data_.player = player;
  data_.token = token;
  answerSignIns(true);
  // A name chosen before there was an account, or for an account the server lost, goes to this one.
  if (!data_.name.empty() &&
      std::none_of(data_.reports.begin(), data_.reports.end(),
                   [](const OutboxReport& r) { return r.kind == OutboxReport::Kind::kName; }))
    add(report(OutboxReport::Kind::kName, data_.name, 0, {}, nullptr));
  changed();
}

void ServerGameServices::tookRead(const ServicesResponse& response) {
  const Read read = reads_.front();
  // Taken off before the answer is judged, so a refused read is dropped and not repeated.
  reads_.pop_front();
  ++revision_;
  const Json body = parsed(response.body);
  if (response.status != 200 || !body.is_object() || !body["entries"].is_array()) {
    say("The services server did not give the board " + read.leaderboard + " (" + refusal(response) + ").");
    return;
  }
  std::vector<LeaderboardEntry> entries;
  for (const Json& e : body["entries"]) {
    const std::optional<int64_t> rank = number(e, "rank"), score = number(e, "score");
    // An entry without a whole-number rank and score is left out; one without a name is kept.
    if (!rank || !score) continue;
    const std::string player = text(e, "player");
    entries.push_back({*rank, player, text(e, "name"), *score, !player.empty() && player == data_.player});
  }
  Leaderboard& board = boards_[{read.leaderboard, read.window}];
  board.seen = true;
  const Json& me = body["me"];
  const std::optional<int64_t> rank = number(me, "rank"), score = number(me, "score");
  // The second of two reads. If the player has no rank any more, the entries around them are
  // emptied.
  if (read.around) {
    board.around = rank ? std::move(entries) : std::vector<LeaderboardEntry>{};
    return;
  }
  board.top = std::move(entries);
  // The old place and neighbours go with the old top, so entries of two different reads do not
  // stand side by side.
  board.me.reset();
  board.around.clear();
  if (!rank || !score) return;
  board.me = LeaderboardEntry{*rank, data_.player, data_.name, *score, true};
  // Put in front so it follows directly, ahead of other boards. A player without a rank causes no
  // second read.
  reads_.push_front({read.leaderboard, read.window, true});
}

void ServerGameServices::tookReport(const ServicesResponse& response) {
  const uint64_t serial = std::exchange(sending_, 0);
  const auto sent = std::find_if(data_.reports.begin(), data_.reports.end(),
                                 [&](const OutboxReport& r) { return r.serial == serial; });
  if (sent == data_.reports.end()) return;
  // The report leaves the outbox whether it was taken or refused, so a refused one is not sent
  // again. Its handler still hears the result, unless an earlier attempt already answered it.
  OutboxReport report = std::move(*sent);
  data_.reports.erase(sent);
  const bool taken = response.status >= 200 && response.status < 300;
  answer(report, taken);
  // Writing the file needs the lock held here, so it cannot catch a score between leaving the
  // outbox and entering the checks.
  changed();
  if (!taken) {
    say("The services server refused a report (" + refusal(response) + ").");
    return;
  }
  const Json body = parsed(response.body);
  // Only a full 100 percent unlocks; a partial report is taken and then forgotten.
  if (report.kind == OutboxReport::Kind::kAchievement && report.value >= 100 &&
      data_.unlocked.insert(report.id).second)
    unlockedCount_ = data_.unlocked.size();
  // Board entries carry names, so the boards already read are out of date after a change.
  if (report.kind == OutboxReport::Kind::kName) rereadBoards("");
  if (report.kind != OutboxReport::Kind::kScore) return;
  // Entered before settle(), which removes it again if the answer already holds a final status.
  data_.checking.push_back({report.submission, report.id, static_cast<int64_t>(report.value)});
  settle(report.submission, report.id, static_cast<int64_t>(report.value), text(body, "status"),
         text(body, "reason"));
}

void ServerGameServices::tookPoll(const std::string& submission, const ServicesResponse& response) {
  const auto check = std::find_if(data_.checking.begin(), data_.checking.end(),
                                  [&](const OutboxCheck& c) { return c.submission == submission; });
  if (check == data_.checking.end()) return;
  // The replay left the outbox when the score was taken, so a lost score is given up, not sent
  // again.
  if (response.status == 404) {
    say("The services server has lost the score " + std::to_string(check->score) + " it was checking.");
    settle(submission, check->leaderboard, check->score, "lost", "");
    return;
  }
  const Json body = parsed(response.body);
  // Any status other than 200 is passed on as an empty one, which settle() takes as still being
  // checked.
  settle(submission, check->leaderboard, check->score, response.status == 200 ? text(body, "status") : "",
         text(body, "reason"));
}

// Under the lock: a score the server has, as its check stands.
void ServerGameServices::settle(const std::string& submission, const std::string& leaderboard, int64_t score,
                                const std::string& status, const std::string& reason) {
  const auto poll =
      std::find_if(polls_.begin(), polls_.end(), [&](const Poll& p) { return p.submission == submission; });
  // Everything but these three words, an empty or unknown status included, means the check goes
  // on. A known poll continues with its own wait, a new one starts at firstPoll.
  if (status != "verified" && status != "rejected" && status != "lost") {
    schedulePoll(submission, poll == polls_.end() ? options_.firstPoll : poll->wait);
    return;
  }
  if (poll != polls_.end()) polls_.erase(poll);
  std::erase_if(data_.checking, [&](const OutboxCheck& c) { return c.submission == submission; });
  changed();
  if (status == "rejected") {
    say("The services server rejected the score " + std::to_string(score) + " (" + reason + ").");
    rejected_.push_back({leaderboard, score, PendingScore::State::kRejected, reason});
  }
  if (status == "verified") rereadBoards(leaderboard);
}

void ServerGameServices::schedulePoll(const std::string& submission, double wait) {
  auto poll =
      std::find_if(polls_.begin(), polls_.end(), [&](const Poll& p) { return p.submission == submission; });
  if (poll == polls_.end()) poll = polls_.insert(polls_.end(), {submission, wait, false});
  // Not due until the timer below has run, so choose() passes it over. The wait stored is for the
  // time after this one: with the defaults the reads come after 1, 2, 4, 8, 16 and then 30
  // seconds.
  poll->due = false;
  poll->wait = std::min(wait * 2, options_.lastPoll);
  // The task holds the submission and not a position in polls_, which may have changed by then. If
  // the poll is gone, it marks nothing.
  transport_->later(wait, [this, submission] {
    {
      std::lock_guard lock(mutex_);
      for (Poll& p : polls_)
        if (p.submission == submission) p.due = true;
    }
    pump();
  });
}

// Under the lock: the windows of a board (every board for "") that were read before are read again.
void ServerGameServices::rereadBoards(const std::string& leaderboard) {
  // Needs no kick, as answered() pumps after the steps that lead here. The reads around the player
  // are left out because tookRead() adds them.
  for (const auto& [key, board] : boards_) {
    const Read read{key.first, key.second, false};
    if ((leaderboard.empty() || key.first == leaderboard) &&
        std::find(reads_.begin(), reads_.end(), read) == reads_.end())
      reads_.push_back(read);
  }
}

// Under the lock.
void ServerGameServices::answer(OutboxReport& report, bool ok) {
  // Each handler is used at most once. It is posted, not called: mutex_ is held here, and a
  // handler that reported something would try to lock it again.
  if (!report.done) return;
  if (queue_) queue_->post(report.owner, std::move(report.done), ok);
  report.done = nullptr;
}

void ServerGameServices::answerSignIns(bool ok) {
  for (auto& [owner, done] : signIns_)
    if (queue_ && done) queue_->post(owner, std::move(done), ok);
  // Cleared even without a queue, so these handlers are dropped and not kept for a later account.
  signIns_.clear();
}

void ServerGameServices::changed() {
  ++revision_;
  idle_.notify_all();
  if (file_) file_->changed();
}

// Called with mutex_ held, so the log function must not call back into a method that locks it.
void ServerGameServices::say(const std::string& line) const {
  if (options_.log) options_.log(line);
}

}  // namespace ll
