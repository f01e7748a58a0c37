// ServerGameServices — the game-services client of a `lumberlanes serve` server: an anonymous account,
// and achievements and scores sent from a worker thread. Reports made while the server cannot be reached
// wait in a small file of their own and go out later with backoff, each exactly once.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/NotificationQueue.h"
#include "host/GameServices.h"

namespace ll {

class AtomicFile;

class ServerGameServices : public GameServices {
 public:
  struct Options {
    std::string url;       // http://HOST:PORT
    std::string dataPath;  // the account and the reports not yet sent; "" keeps them in memory only
    // The replay file of the game a score comes from, read when the score is reported ("" when none).
    std::function<std::string()> replay;
    std::function<void(const std::string&)> log;
    double firstRetry = 1, lastRetry = 60;  // seconds between attempts while the server is away
  };
  explicit ServerGameServices(Options options);
  ~ServerGameServices() override;  // stops the worker: what is not sent stays in the file
  ServerGameServices(const ServerGameServices&) = delete;
  ServerGameServices& operator=(const ServerGameServices&) = delete;

  // Results go through the queue with the caller as owner; without a queue they are dropped.
  void connect(NotificationQueue& queue);
  void disconnect();

  void activate() override;
  // True once the server has made (or had made) this installation's account.
  void authenticate(BehaviourId owner, Done done) override;
  // Each handler hears true when the server took the report, false when the first attempt failed (the
  // report is kept and sent later) or the server refused it.
  void reportProgress(BehaviourId owner, const std::string& achievement, double percent, Done done) override;
  void reportScore(BehaviourId owner, int64_t score, const std::string& leaderboard, Done done) override;
  void showLeaderboard() override {}

  size_t unsent() const;
  // Waits until nothing is left to send or `seconds` pass; true when nothing is left.
  bool drain(double seconds);

 private:
  struct Report {
    std::string kind;  // "signin" | "achievement" | "score"
    std::string id, submission, replay;
    double value = 0;
    BehaviourId owner;
    Done done;  // cleared once answered
  };
  enum class Sent { kTaken, kRefused, kAway };
  void add(Report report);
  void work();
  Sent send(Report& report);
  bool ensureAccount();
  void answer(Report& report, bool ok);
  void load();
  void save();
  void say(const std::string& line) const;

  Options options_;
  std::unique_ptr<AtomicFile> file_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Report> outbox_;
  std::string player_, token_;
  NotificationQueue* queue_ = nullptr;
  bool stopping_ = false, sending_ = false, dirty_ = false;  // dirty: the file is behind
  std::thread worker_;
};

}  // namespace ll
