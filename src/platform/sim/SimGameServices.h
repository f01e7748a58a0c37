// SimGameServices — the stand-in game-services client: sign-in, achievements and a leaderboard kept in
// a small file of its own, with switches that make sign-in and reports fail.
#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/HostTimer.h"
#include "engine/NotificationQueue.h"
#include "host/GameServices.h"

namespace ll {

class TimedWorker;

class SimGameServices : public GameServices {
 public:
  struct Options {
    std::string dataPath;   // its own small file (e.g. "<prefs>.services"); "" = memory only
    bool threaded = false;  // a window: results from a worker after `latency`
    double latency = 0.2;   // seconds before a threaded result
    HostTimer timer = {};   // threaded without threads (a browser): the worker runs on the host's timer
  };
  explicit SimGameServices(Options options);
  ~SimGameServices() override;
  SimGameServices(const SimGameServices&) = delete;
  SimGameServices& operator=(const SimGameServices&) = delete;

  // Results go through the queue with the caller as owner; without a queue they are lost.
  void connect(NotificationQueue& queue);
  // Stops the worker and forgets the queue: call before the queue is destroyed.
  void disconnect();

  // Headless results are posted to the queue inside the call, so they are delivered at the start of
  // the next frame (deterministic for scripts); never run inside the call.
  void activate() override;
  void authenticate(BehaviourId owner, Done done) override;
  void reportProgress(BehaviourId owner, const std::string& achievement, double percent, Done done) override;
  void reportScore(BehaviourId owner, int64_t score, const std::string& leaderboard, Done done) override;
  void showLeaderboard() override;

  void setSignInResult(bool ok);  // how the next sign-in attempts resolve (default ok)
  void setReportResult(bool ok);  // how later reports resolve (default ok); signed out they fail
  bool signedIn() const { return signedIn_; }
  int signins() const { return signins_; }  // sign-in attempts in this process
  struct Report {
    std::string kind;  // "achievement" | "score"
    std::string id;
    double value;
  };
  std::vector<Report> takeReports();  // since the last take, in call order
  int leaderboardShown() const { return leaderboardShown_; }
  // The service's own data, persisted in dataPath: unlocked achievements (progress >= 100), best scores.
  std::vector<std::string> unlocked() const;
  std::vector<std::pair<std::string, int64_t>> bestScores() const;  // leaderboard id -> best
  // "" or, in plain words, the last thing that went wrong with the data file (a damaged file is read as
  // empty); cleared once the file is written whole.
  const std::string& dataError() const { return dataError_; }

 private:
  bool accepts(const std::string& id) const;
  void answer(BehaviourId owner, Done done, bool ok);
  void loadData();
  void saveData();
  void saveSoon();
  void record(Report report);

  static constexpr size_t kMaxReports = 100000;
  Options options_;
  NotificationQueue* queue_ = nullptr;
  std::unique_ptr<TimedWorker> worker_;  // threaded only
  bool activated_ = false, signedIn_ = false;
  bool signInOk_ = true, reportOk_ = true;
  int signins_ = 0, leaderboardShown_ = 0;
  std::vector<Report> reports_;
  std::set<std::string> unlocked_;
  std::map<std::string, int64_t> best_;
  std::string dataError_;
  bool dirty_ = false;
  std::chrono::steady_clock::time_point lastSave_{};
};

}  // namespace ll
