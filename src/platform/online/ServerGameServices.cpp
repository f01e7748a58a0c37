// ServerGameServices — the game-services client of a `lumberlanes serve` server: an anonymous account,
// and achievements and scores sent from a worker thread. Reports made while the server cannot be reached
// wait in a small file of their own and go out later with backoff, each exactly once.
#include "platform/online/ServerGameServices.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/save/AtomicFile.h"

namespace ll {

namespace {

constexpr const char* kHeader = "lumberlanes-outbox 1";

std::string hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string unhex(const std::string& text) {
  std::string out;
  for (size_t i = 0; i + 1 < text.size(); i += 2)
    out += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
  return out;
}

// A new submission's id: the server keeps one submission per id, so a retry can never count twice.
std::string newSubmission() {
  static std::mutex mutex;
  static std::mt19937_64 random(std::random_device{}());
  std::lock_guard lock(mutex);
  char text[40];
  const uint64_t a = random(), b = random();
  std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>(a & 0xfff),
                static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3fff)),
                static_cast<unsigned long long>(b & 0xffffffffffffull));
  return text;
}

// An identifier goes into a line of the file and a path of the server's: only what both can carry.
bool plainId(const std::string& id) {
  return !id.empty() && id.size() <= 100 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_' || c == '.';
  });
}

}  // namespace

ServerGameServices::ServerGameServices(Options options) : options_(std::move(options)) {
  if (!options_.dataPath.empty()) {
    file_ = std::make_unique<AtomicFile>(options_.dataPath);
    if (file_->lock() != AtomicFile::Lock::kHeld) {
      say("Unsent reports will not be saved to " + options_.dataPath + " (" + file_->lockError() + ").");
      file_.reset();
    }
    load();
  }
  worker_ = std::thread([this] { work(); });
}

ServerGameServices::~ServerGameServices() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
  save();
}

void ServerGameServices::connect(NotificationQueue& queue) {
  std::lock_guard lock(mutex_);
  queue_ = &queue;
}

void ServerGameServices::disconnect() {
  std::lock_guard lock(mutex_);
  queue_ = nullptr;
}

void ServerGameServices::activate() {}

void ServerGameServices::authenticate(BehaviourId owner, Done done) {
  add({"signin", "", "", "", 0, owner, std::move(done)});
}

void ServerGameServices::reportProgress(BehaviourId owner, const std::string& achievement, double percent,
                                        Done done) {
  if (!plainId(achievement)) return;
  add({"achievement", achievement, "", "", percent, owner, std::move(done)});
}

void ServerGameServices::reportScore(BehaviourId owner, int64_t score, const std::string& leaderboard,
                                     Done done) {
  if (!plainId(leaderboard)) return;
  std::string replay = options_.replay ? options_.replay() : "";
  std::lock_guard lock(mutex_);
  // A record game reports every new best: one that is not on its way yet gives way to the higher one.
  for (size_t i = sending_ ? 1 : 0; i < outbox_.size(); ++i) {
    Report& r = outbox_[i];
    if (r.kind != "score" || r.id != leaderboard) continue;
    if (score > r.value)
      r = {"score", leaderboard,    newSubmission(), std::move(replay), static_cast<double>(score),
           owner,   std::move(done)};
    dirty_ = true;
    wake_.notify_one();
    return;
  }
  outbox_.push_back({"score", leaderboard, newSubmission(), std::move(replay), static_cast<double>(score),
                     owner, std::move(done)});
  dirty_ = true;
  wake_.notify_one();
}

void ServerGameServices::add(Report report) {
  std::lock_guard lock(mutex_);
  outbox_.push_back(std::move(report));
  dirty_ = true;
  wake_.notify_one();
}

size_t ServerGameServices::unsent() const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(
      std::count_if(outbox_.begin(), outbox_.end(), [](const Report& r) { return r.kind != "signin"; }));
}

bool ServerGameServices::drain(double seconds) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, std::chrono::duration<double>(seconds),
                        [&] { return outbox_.empty() && !dirty_; });
}

void ServerGameServices::work() {
  std::unique_lock lock(mutex_);
  double retry = options_.firstRetry;
  while (!stopping_) {
    if (dirty_) {
      dirty_ = false;
      lock.unlock();
      save();
      lock.lock();
      continue;
    }
    if (outbox_.empty()) {
      idle_.notify_all();
      wake_.wait(lock, [&] { return stopping_ || dirty_ || !outbox_.empty(); });
      continue;
    }
    sending_ = true;
    Report front = outbox_.front();
    front.done = nullptr;
    lock.unlock();
    const Sent sent = send(front);
    lock.lock();
    sending_ = false;
    Report& head = outbox_.front();
    answer(head, sent == Sent::kTaken);
    if (sent != Sent::kAway) {
      outbox_.pop_front();
      dirty_ = true;
      retry = options_.firstRetry;
      continue;
    }
    wake_.wait_for(lock, std::chrono::duration<double>(retry), [&] { return stopping_; });
    retry = std::min(retry * 2, options_.lastRetry);
  }
}

// Runs on the worker without the lock: the network may take its time.
ServerGameServices::Sent ServerGameServices::send(Report& report) {
  if (!ensureAccount()) return Sent::kAway;
  if (report.kind == "signin") return Sent::kTaken;
  httplib::Client client(options_.url);
  client.set_connection_timeout(2, 0);
  client.set_read_timeout(10, 0);
  std::string token;
  {
    std::lock_guard lock(mutex_);
    token = token_;
  }
  const httplib::Headers auth = {{"Authorization", "Bearer " + token}};
  httplib::Result r = report.kind == "achievement"
                          ? client.Post(("/v1/achievements/" + report.id).c_str(), auth,
                                        nlohmann::json{{"percent", report.value}}.dump(), "application/json")
                          : client.Post(("/v1/scores?leaderboard=" + report.id +
                                         "&score=" + std::to_string(static_cast<int64_t>(report.value)) +
                                         "&submission=" + report.submission)
                                            .c_str(),
                                        auth, report.replay.empty() ? std::string("none") : report.replay,
                                        "application/octet-stream");
  if (!r) return Sent::kAway;
  if (r->status >= 200 && r->status < 300) return Sent::kTaken;
  if (r->status == 401) {  // the server no longer knows the account: a new one, then the report again
    std::lock_guard lock(mutex_);
    token_.clear();
    player_.clear();
    dirty_ = true;
    return Sent::kAway;
  }
  if (r->status == 429 || r->status >= 500) return Sent::kAway;
  say("The services server refused a report (" + std::to_string(r->status) + "): " + r->body);
  return Sent::kRefused;
}

bool ServerGameServices::ensureAccount() {
  {
    std::lock_guard lock(mutex_);
    if (!token_.empty()) return true;
  }
  httplib::Client client(options_.url);
  client.set_connection_timeout(2, 0);
  client.set_read_timeout(10, 0);
  const auto r = client.Post("/v1/players", "{}", "application/json");
  if (!r || r->status != 201) return false;
  const auto body = nlohmann::json::parse(r->body, nullptr, false);
  if (!body.is_object() || !body["token"].is_string() || !body["player"].is_string()) return false;
  std::lock_guard lock(mutex_);
  player_ = body["player"];
  token_ = body["token"];
  dirty_ = true;
  return true;
}

// Under the lock.
void ServerGameServices::answer(Report& report, bool ok) {
  if (!report.done) return;
  if (queue_) queue_->post(report.owner, std::move(report.done), ok);
  report.done = nullptr;
}

void ServerGameServices::load() {
  if (!file_) return;
  const AtomicFile::Read read = file_->read();
  if (read.status != AtomicFile::Read::kRead) return;
  std::istringstream in(read.bytes);
  std::string line;
  if (!std::getline(in, line) || line != kHeader) {
    say("The services file " + options_.dataPath + " is not an outbox; starting with none.");
    return;
  }
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    Report r;
    r.kind = kind;
    if (kind == "account") {
      words >> player_ >> token_;
    } else if (kind == "achievement") {
      words >> r.id >> r.value;
      if (plainId(r.id)) outbox_.push_back(std::move(r));
    } else if (kind == "score") {
      std::string replay;
      words >> r.submission >> r.id >> r.value >> replay;
      r.replay = unhex(replay);
      if (plainId(r.id) && plainId(r.submission)) outbox_.push_back(std::move(r));
    }
  }
}

void ServerGameServices::save() {
  if (!file_) return;
  std::ostringstream out;
  {
    std::lock_guard lock(mutex_);
    out << kHeader << '\n';
    if (!token_.empty()) out << "account " << player_ << ' ' << token_ << '\n';
    for (const Report& r : outbox_) {
      if (r.kind == "achievement") out << "achievement " << r.id << ' ' << r.value << '\n';
      if (r.kind == "score")
        out << "score " << r.submission << ' ' << r.id << ' ' << static_cast<int64_t>(r.value) << ' '
            << hex(r.replay) << '\n';
    }
  }
  std::string error;
  if (!file_->replace(out.str(), error)) say("The services file could not be saved: " + error);
}

void ServerGameServices::say(const std::string& line) const {
  if (options_.log) options_.log(line);
}

}  // namespace ll
