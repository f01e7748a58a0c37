// StandInGameServices — the stand-in game-services client: sign-in, achievements, a leaderboard of this
// device's best and the player's name kept in a small file of its own, with switches that make sign-in
// and reports fail.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/LoopTimer.h"
#include "engine/NotificationQueue.h"
#include "engine/save/AtomicFile.h"
#include "host/GameServices.h"
#include "platform/standin/RingQueue.h"
#include "platform/standin/ServicesDisplay.h"
#include "platform/standin/ServicesFile.h"

namespace ll {

class TimedWorker;

class StandInGameServices : public GameServices, public ServicesDisplay {
 public:
  struct Options {
    std::string dataPath;   // its own small file (e.g. "<prefs>.services"); "" = memory only
    bool threaded = false;  // a window: results from a worker after `latency`
    double latency = 0.2;   // seconds before a threaded result
    // What went wrong with the file; a failed save is heard from the file's writer thread.
    std::function<void(const std::string&)> log;
    AtomicFile::Hook hook;  // runs before each step of a save (tests: a failing or watched disk)
    // The file belongs to a save whose lock the caller took: kHeld lets the client save, anything else
    // keeps it from saving, and the client takes no lock of its own. Unset: it locks its own file.
    std::optional<AtomicFile::Lock> saveLock;
    // Where there are no threads (a browser): the worker and the file's writer run on the host's timer.
    LoopTimer timer = {};
  };
  explicit StandInGameServices(Options options);
  ~StandInGameServices() override;
  StandInGameServices(const StandInGameServices&) = delete;
  StandInGameServices& operator=(const StandInGameServices&) = delete;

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
  void clearReports();                // forgets them unread; their storage serves the next ones
  // The service's own data, persisted in dataPath: unlocked achievements (progress >= 100), best scores,
  // the player's name.
  std::vector<std::pair<std::string, int64_t>> bestScores() const;  // leaderboard id -> best

  // What the screens show: this device's best as the only entry of each board, first in its window
  // (the day's and the week's are this run's bests in them); never offline, nothing pending.
  uint64_t revision() const override { return revision_; }
  bool online() const override { return false; }
  int leaderboardShown() const override { return leaderboardShown_; }
  std::vector<std::string> unlocked() const override;
  size_t unlockedCount() const override;
  void refresh(const std::string&, LeaderboardWindow) override {}
  Leaderboard board(const std::string& leaderboard, LeaderboardWindow window) const override;
  bool offline() const override { return false; }
  std::vector<PendingScore> pending() const override { return {}; }
  std::string name() const override;
  bool setName(const std::string& name) override;
  // Another process had the file when the client opened it: it is read but never saved to.
  bool inUse() const { return file_ && file_->inUse(); }
  void flush();  // returns once every change so far is on disk, or its save failed

 private:
  bool accepts(const std::string& id) const;
  void answer(BehaviourId owner, Done done, bool ok);
  void handOverOldest();
  void say(const std::string& line) const;
  void writeData(std::string& text) const;
  void changed();
  void record(std::string_view kind, std::string_view id, double value);
  void keepWindowBests(const std::string& leaderboard, int64_t score);

  static constexpr size_t kMaxReports = 100000;
  Options options_;
  NotificationQueue* queue_ = nullptr;
  std::unique_ptr<TimedWorker> worker_;  // threaded only
  // Threaded results waiting out their latency. All wait the same time, so the worker's tasks come due in
  // the order the results came, and each hands over the oldest: a task holds no result of its own.
  struct Waiting {
    NotificationQueue* target = nullptr;
    BehaviourId owner;
    Done done;
    bool ok = false;
  };
  std::mutex waitingMutex_;
  RingQueue<Waiting> waiting_;
  bool activated_ = false, signedIn_ = false;
  bool signInOk_ = true, reportOk_ = true;
  int signins_ = 0, leaderboardShown_ = 0;
  std::vector<Report> reports_;  // the first reportCount_ are the reports; the rest, spare slots
  size_t reportCount_ = 0;
  mutable std::mutex dataMutex_;  // the file's writer reads what the game thread changes
  std::set<std::string> unlocked_;
  std::map<std::string, int64_t> best_;
  std::string name_;
  // This run's best of each board in the current day and ISO week: {day or week number, score}.
  std::map<std::string, std::pair<int64_t, int64_t>> dayBest_, weekBest_;
  std::atomic<uint64_t> revision_{0};
  // With a data path only. Last: its writer stops, saving what is pending, before the data goes.
  std::unique_ptr<ServicesFile> file_;
};

}  // namespace ll
