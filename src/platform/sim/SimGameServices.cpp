// SimGameServices — the stand-in game-services client: sign-in, achievements and a leaderboard kept in
// a small file of its own, with switches that make sign-in and reports fail.
#include "platform/sim/SimGameServices.h"
#include <chrono>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/sim/TimedWorker.h"

namespace ll {

namespace {

// The data file: this header, then one line per unlocked achievement ("achievement ID") and per
// leaderboard ("score BEST ID"); the identifier comes last so it may hold spaces.
const std::string kHeader = "lumberlanes-services 1";

bool parseLine(const std::string& line, std::set<std::string>& unlocked,
               std::map<std::string, int64_t>& best) {
  const size_t space = line.find(' ');
  if (space == std::string::npos || space + 1 == line.size()) return false;
  const std::string word = line.substr(0, space), rest = line.substr(space + 1);
  if (word == "achievement") return unlocked.insert(rest).second;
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
                  std::map<std::string, int64_t>& best) {
  if (text.empty() || text.back() != '\n') return "it is empty or cut short";
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  if (line != kHeader) return "it does not start with \"" + kHeader + "\"";
  for (int number = 2; std::getline(in, line); ++number) {
    if (parseLine(line, unlocked, best)) continue;
    unlocked.clear();
    best.clear();
    return "line " + std::to_string(number) + " is damaged or repeated";
  }
  return "";
}

// A temporary beside the file, renamed over it: a crash leaves the old file or the new, never half.
std::string writeAtomically(const std::filesystem::path& path, const std::string& text) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      std::filesystem::remove(temp, ec);
      return "could not write " + temp.string();
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (!ec) return "";
  std::filesystem::remove(temp, ec);
  return "could not replace " + path.string();
}

}  // namespace

SimGameServices::SimGameServices(Options options) : options_(std::move(options)) {
  loadData();
}

SimGameServices::~SimGameServices() {
  disconnect();
  if (dirty_) saveData();
}

void SimGameServices::connect(NotificationQueue& queue) {
  queue_ = &queue;
}

void SimGameServices::disconnect() {
  if (worker_) worker_->stop();
  queue_ = nullptr;
}

void SimGameServices::activate() {
  activated_ = true;
}

void SimGameServices::authenticate(BehaviourId owner, Done done) {
  ++signins_;
  signedIn_ = activated_ && signInOk_;
  answer(owner, std::move(done), signedIn_);
}

void SimGameServices::reportProgress(BehaviourId owner, const std::string& achievement, double percent,
                                     Done done) {
  record({"achievement", achievement, percent});
  const bool ok = accepts(achievement);
  if (ok && percent >= 100 && unlocked_.insert(achievement).second) saveSoon();
  answer(owner, std::move(done), ok);
}

void SimGameServices::reportScore(BehaviourId owner, int64_t score, const std::string& leaderboard,
                                  Done done) {
  record({"score", leaderboard, static_cast<double>(score)});
  const bool ok = accepts(leaderboard);
  if (ok) {
    auto [entry, fresh] = best_.try_emplace(leaderboard, score);
    if (fresh || score > entry->second) {
      entry->second = score;
      saveSoon();
    }
  }
  answer(owner, std::move(done), ok);
}

void SimGameServices::showLeaderboard() {
  ++leaderboardShown_;
}

void SimGameServices::setSignInResult(bool ok) {
  signInOk_ = ok;
}

void SimGameServices::setReportResult(bool ok) {
  reportOk_ = ok;
}

std::vector<SimGameServices::Report> SimGameServices::takeReports() {
  std::vector<Report> taken;
  taken.swap(reports_);
  return taken;
}

std::vector<std::string> SimGameServices::unlocked() const {
  return {unlocked_.begin(), unlocked_.end()};
}

std::vector<std::pair<std::string, int64_t>> SimGameServices::bestScores() const {
  return {best_.begin(), best_.end()};
}

// A real service refuses reports from a signed-out player; a line break would also break the file.
bool SimGameServices::accepts(const std::string& id) const {
  return reportOk_ && signedIn_ && !id.empty() && id.find_first_of("\r\n") == std::string::npos;
}

void SimGameServices::answer(BehaviourId owner, Done done, bool ok) {
  if (!done || !queue_) return;
  std::function<void()> note = [done = std::move(done), ok] { done(ok); };
  if (!options_.threaded) return queue_->post(owner, std::move(note));
  if (!worker_) worker_ = std::make_unique<TimedWorker>(options_.timer);
  worker_->schedule(options_.latency, [target = queue_, owner, note = std::move(note)]() mutable {
    target->post(owner, std::move(note));
  });
}

void SimGameServices::loadData() {
  if (options_.dataPath.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(options_.dataPath, ec)) return;
  std::ifstream in(options_.dataPath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string fault = in ? parse(text.str(), unlocked_, best_) : "it cannot be read";
  if (!fault.empty()) dataError_ = "The services file " + options_.dataPath + " was ignored: " + fault;
}

// A record game beats its best at every log: the file follows at most once a second, and at the end.
void SimGameServices::saveSoon() {
  const auto now = std::chrono::steady_clock::now();
  dirty_ = true;
  if (now - lastSave_ < std::chrono::seconds(1)) return;
  lastSave_ = now;
  saveData();
}

// Nobody may be reading the reports (a long unattended run): the oldest half goes once there are many.
void SimGameServices::record(Report report) {
  if (reports_.size() >= kMaxReports) reports_.erase(reports_.begin(), reports_.begin() + kMaxReports / 2);
  reports_.push_back(std::move(report));
}

void SimGameServices::saveData() {
  dirty_ = false;
  if (options_.dataPath.empty()) return;
  std::string text = kHeader + "\n";
  for (const std::string& id : unlocked_) text += "achievement " + id + "\n";
  for (const auto& [id, score] : best_) text += "score " + std::to_string(score) + " " + id + "\n";
  const std::string fault = writeAtomically(options_.dataPath, text);
  dataError_ = fault.empty() ? "" : "The services file could not be saved: " + fault;
}

}  // namespace ll
