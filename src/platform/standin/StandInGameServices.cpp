// StandInGameServices — the stand-in game-services client: sign-in, achievements and a leaderboard kept in
// a small file of its own, with switches that make sign-in and reports fail.
#include "platform/standin/StandInGameServices.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "engine/save/PrefCodec.h"
#include "platform/standin/DisplayName.h"
#include "platform/standin/TimedWorker.h"
#include "platform/standin/UtcPeriods.h"

namespace ll {

namespace {

// The data file: this header, then one line per unlocked achievement ("achievement ID") and per
// leaderboard ("score BEST ID"), the identifier last so it may hold spaces, the player's name if one
// was chosen ("name NAME"), then the settings file's
// end line, which catches a cut or a changed byte. Files of the first version have no end line; they
// are still read, and saved in the new one.
const std::string kHeader = "lumberlanes-services 2";
const std::string kFirstHeader = "lumberlanes-services 1";

bool parseLine(const std::string& line, std::set<std::string>& unlocked, std::map<std::string, int64_t>& best,
               std::string& name) {
  const size_t space = line.find(' ');
  if (space == std::string::npos || space + 1 == line.size()) return false;
  const std::string word = line.substr(0, space), rest = line.substr(space + 1);
  if (word == "achievement") return unlocked.insert(rest).second;
  if (word == "name") {
    const std::optional<std::string> clean = displayName(rest);
    if (!name.empty() || clean != rest) return false;
    name = rest;
    return true;
  }
  const size_t gap = rest.find(' ');
  if (word != "score" || gap == std::string::npos || gap + 1 == rest.size()) return false;
  int64_t value = 0;
  const char* end = rest.data() + gap;
  auto [stop, error] = std::from_chars(rest.data(), end, value);
  if (error != std::errc() || stop != end) return false;
  return best.emplace(rest.substr(gap + 1), value).second;
}

// "" when the text is whole, else what is wrong with it; nothing is kept from a damaged text.
std::string parse(const std::string& text, std::set<std::string>& unlocked,
                  std::map<std::string, int64_t>& best, std::string& name) {
  const bool first = text.starts_with(kFirstHeader + "\n");
  std::string error;
  const std::string_view body = first ? std::string_view(text) : PrefCodec::unseal(text, error);
  if (!error.empty()) return error;
  if (body.empty() || body.back() != '\n') return "it is empty or cut short";
  std::string_view rest = body;  // every line ends with '\n', the last one included
  const auto nextLine = [&rest] {
    const size_t end = rest.find('\n');
    std::string line(rest.substr(0, end));
    rest.remove_prefix(end + 1);
    return line;
  };
  const std::string& header = first ? kFirstHeader : kHeader;
  if (nextLine() != header) return "it does not start with \"" + header + "\"";
  for (int number = 2; !rest.empty(); ++number) {
    if (parseLine(nextLine(), unlocked, best, name)) continue;
    unlocked.clear();
    best.clear();
    name.clear();
    return "line " + std::to_string(number) + " is damaged or repeated";
  }
  return "";
}

}  // namespace

StandInGameServices::StandInGameServices(Options options) : options_(std::move(options)) {
  if (options_.dataPath.empty()) return;
  ServicesFile::Desc file;
  file.path = options_.dataPath;
  file.what = "achievements and best scores";
  file.saveLock = options_.saveLock;
  file.hook = options_.hook;
  file.timer = options_.timer;
  file.log = options_.log;
  file.parse = [this](const std::string& text) { return parse(text, unlocked_, best_, name_); };
  file.write = [this](std::string& text) { writeData(text); };
  file_ = std::make_unique<ServicesFile>(std::move(file));
}

StandInGameServices::~StandInGameServices() {
  disconnect();
}

void StandInGameServices::connect(NotificationQueue& queue) {
  queue_ = &queue;
}

void StandInGameServices::disconnect() {
  if (worker_) worker_->stop();
  std::lock_guard<std::mutex> lock(waitingMutex_);
  waiting_.clear();  // their tasks are dropped: nobody will hand them over
  queue_ = nullptr;
}

void StandInGameServices::activate() {
  activated_ = true;
}

void StandInGameServices::authenticate(BehaviourId owner, Done done) {
  ++signins_;
  signedIn_ = activated_ && signInOk_;
  answer(owner, std::move(done), signedIn_);
}

void StandInGameServices::reportProgress(BehaviourId owner, const std::string& achievement, double percent,
                                         Done done) {
  record("achievement", achievement, percent);
  const bool ok = accepts(achievement);
  if (ok && percent >= 100) {
    std::unique_lock<std::mutex> lock(dataMutex_);
    const bool fresh = unlocked_.insert(achievement).second;
    lock.unlock();
    if (fresh) changed();
    if (fresh) ++revision_;
  }
  answer(owner, std::move(done), ok);
}

void StandInGameServices::reportScore(BehaviourId owner, int64_t score, const std::string& leaderboard,
                                      Done done) {
  record("score", leaderboard, static_cast<double>(score));
  const bool ok = accepts(leaderboard);
  if (ok) {
    std::unique_lock<std::mutex> lock(dataMutex_);
    auto [entry, fresh] = best_.try_emplace(leaderboard, score);
    const bool better = fresh || score > entry->second;
    if (better) entry->second = score;
    keepWindowBests(leaderboard, score);
    lock.unlock();
    if (better) changed();
  }
  answer(owner, std::move(done), ok);
}

void StandInGameServices::showLeaderboard() {
  ++leaderboardShown_;
  ++revision_;
}

// Under the data lock.
void StandInGameServices::keepWindowBests(const std::string& leaderboard, int64_t score) {
  const UtcPeriods now = UtcPeriods::now();
  for (auto [bests, period] : {std::pair{&dayBest_, now.day}, std::pair{&weekBest_, now.week}}) {
    auto [entry, fresh] = bests->try_emplace(leaderboard, period, score);
    if (!fresh && (entry->second.first != period || score > entry->second.second))
      entry->second = {period, score};
  }
  ++revision_;
}

Leaderboard StandInGameServices::board(const std::string& leaderboard, LeaderboardWindow window) const {
  Leaderboard board;
  board.seen = true;
  std::lock_guard<std::mutex> lock(dataMutex_);
  std::optional<int64_t> best;
  if (window == LeaderboardWindow::kAll) {
    if (auto found = best_.find(leaderboard); found != best_.end()) best = found->second;
  } else {
    const UtcPeriods now = UtcPeriods::now();
    const auto& bests = window == LeaderboardWindow::kDay ? dayBest_ : weekBest_;
    const int64_t period = window == LeaderboardWindow::kDay ? now.day : now.week;
    if (auto found = bests.find(leaderboard); found != bests.end() && found->second.first == period)
      best = found->second.second;
  }
  if (!best) return board;
  board.me = LeaderboardEntry{1, "", name_, *best, true};
  board.top = {*board.me};
  board.around = {*board.me};
  return board;
}

std::string StandInGameServices::name() const {
  std::lock_guard<std::mutex> lock(dataMutex_);
  return name_;
}

bool StandInGameServices::setName(const std::string& name) {
  const std::optional<std::string> clean = displayName(name);
  if (!clean) return false;
  std::unique_lock<std::mutex> lock(dataMutex_);
  if (*clean == name_) return true;
  name_ = *clean;
  lock.unlock();
  changed();
  ++revision_;
  return true;
}

void StandInGameServices::setSignInResult(bool ok) {
  signInOk_ = ok;
}

void StandInGameServices::setReportResult(bool ok) {
  reportOk_ = ok;
}

std::vector<StandInGameServices::Report> StandInGameServices::takeReports() {
  const auto end = reports_.begin() + static_cast<std::ptrdiff_t>(reportCount_);
  std::vector<Report> taken(std::make_move_iterator(reports_.begin()), std::make_move_iterator(end));
  reportCount_ = 0;
  return taken;
}

void StandInGameServices::clearReports() {
  reportCount_ = 0;
}

std::vector<std::string> StandInGameServices::unlocked() const {
  return {unlocked_.begin(), unlocked_.end()};
}

size_t StandInGameServices::unlockedCount() const {
  return unlocked_.size();
}

std::vector<std::pair<std::string, int64_t>> StandInGameServices::bestScores() const {
  return {best_.begin(), best_.end()};
}

// A real service refuses reports from a signed-out player; a line break would also break the file.
bool StandInGameServices::accepts(const std::string& id) const {
  return reportOk_ && signedIn_ && !id.empty() && id.find_first_of("\r\n") == std::string::npos;
}

void StandInGameServices::answer(BehaviourId owner, Done done, bool ok) {
  if (!done || !queue_) return;
  if (!options_.threaded) return queue_->post(owner, std::move(done), ok);
  if (!worker_) worker_ = std::make_unique<TimedWorker>(options_.timer);
  {
    std::lock_guard<std::mutex> lock(waitingMutex_);
    waiting_.push({queue_, owner, std::move(done), ok});
  }
  worker_->schedule(options_.latency, [this] { handOverOldest(); });
}

void StandInGameServices::handOverOldest() {
  std::unique_lock<std::mutex> lock(waitingMutex_);
  if (waiting_.empty()) return;
  Waiting result = waiting_.pop();
  lock.unlock();
  result.target->post(result.owner, std::move(result.done), result.ok);
}

void StandInGameServices::flush() {
  if (file_) file_->flush();
}

void StandInGameServices::changed() {
  if (file_) file_->changed();
}

void StandInGameServices::say(const std::string& line) const {
  if (options_.log) options_.log(line);
}

// Nobody may be reading the reports (a long unattended run): the oldest half goes once there are many.
// Slots past the count keep their strings, so a steady run of reports writes into storage it has.
void StandInGameServices::record(std::string_view kind, std::string_view id, double value) {
  if (reportCount_ >= kMaxReports) {
    std::rotate(reports_.begin(), reports_.begin() + kMaxReports / 2, reports_.begin() + reportCount_);
    reportCount_ -= kMaxReports / 2;
  }
  if (reportCount_ == reports_.size()) reports_.emplace_back();
  Report& slot = reports_[reportCount_++];
  slot.kind.assign(kind);
  slot.id.assign(id);
  slot.value = value;
}

// Built in place in the file's storage, on its writer: a record game saves every second, and none of
// those saves allocates.
void StandInGameServices::writeData(std::string& text) const {
  text.assign(kHeader);
  text += '\n';
  {
    std::lock_guard<std::mutex> lock(dataMutex_);
    for (const std::string& id : unlocked_) text.append("achievement ").append(id) += '\n';
    for (const auto& [id, score] : best_)
      text.append("score ").append(std::to_string(score)).append(" ").append(id) += '\n';
    if (!name_.empty()) text.append("name ").append(name_) += '\n';
  }
  PrefCodec::seal(text);
}

}  // namespace ll
