// ServerGameServices — the game-services client of a `lumberlanes serve` server, over any transport: an
// anonymous account, achievements, the name, and scores sent with their game's replay; the boards read
// for the screens; each score's check followed until it is verified or rejected. Reports wait in the
// services file while the server cannot be reached and go out later with backoff, each exactly once.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/LoopTimer.h"
#include "engine/NotificationQueue.h"
#include "engine/save/AtomicFile.h"
#include "host/GameServices.h"
#include "platform/online/ServerOutbox.h"
#include "platform/online/ServicesTransport.h"
#include "platform/standin/ServicesDisplay.h"
#include "platform/standin/ServicesFile.h"

namespace ll {

class ServerGameServices : public GameServices, public ServicesDisplay {
 public:
  struct Options {
    std::string dataPath;  // the services file; "" keeps everything in memory only
    // The save's lock, which the caller took and which covers this file (see ServicesFile::Desc).
    std::optional<AtomicFile::Lock> saveLock;
    LoopTimer timer;  // where there are no threads: the file's writer runs on the host's loop
    std::function<void(const std::string&)> log;
    double firstRetry = 1, lastRetry = 60;  // seconds between attempts while the server is away
    double firstPoll = 1, lastPoll = 30;    // seconds between reads of a score's check
  };
  ServerGameServices(std::unique_ptr<ServicesTransport> transport, Options options);
  ~ServerGameServices() override;  // what is not sent stays in the file
  ServerGameServices(const ServerGameServices&) = delete;
  ServerGameServices& operator=(const ServerGameServices&) = delete;

  // Results go through the queue with the caller as owner; without a queue they are dropped.
  void connect(NotificationQueue& queue);
  // Stops the transport and forgets the queue: nothing more is sent or heard. Reports made later are
  // still kept in the file.
  void disconnect();

  void activate() override {}
  // True once the server has made (or had made) this installation's account; false when the first try
  // got no answer (it is tried again with the reports).
  void authenticate(BehaviourId owner, Done done) override;
  // True when the server took the report, or had already unlocked the achievement; false when the first
  // attempt failed (the report is kept and sent later) or the server refused it.
  void reportProgress(BehaviourId owner, const std::string& achievement, double percent, Done done) override;
  // A score goes out with its game's replay, so it waits for the game to end (`gameRecorded`); a higher
  // one of the same game takes its place. True once it is kept to be sent.
  void reportScore(BehaviourId owner, int64_t score, const std::string& leaderboard, Done done) override;
  void showLeaderboard() override;
  // A game has ended, and this makes its replay file: the scores that game reported go out with it.
  void gameRecorded(const std::function<std::string()>& replayFile);

  uint64_t revision() const override { return revision_; }
  bool online() const override { return true; }
  int leaderboardShown() const override { return leaderboardShown_; }
  std::vector<std::string> unlocked() const override;
  size_t unlockedCount() const override { return unlockedCount_; }
  void refresh(const std::string& leaderboard, LeaderboardWindow window) override;
  Leaderboard board(const std::string& leaderboard, LeaderboardWindow window) const override;
  bool offline() const override { return offline_; }
  std::vector<PendingScore> pending() const override;
  std::string name() const override;
  bool setName(const std::string& name) override;

  size_t unsent() const;    // reports not taken by the server yet (their games ended)
  size_t checking() const;  // scores the server took and has not finished checking
  // Waits until nothing is left to send (and, with `checked`, nothing to check) or `seconds` pass;
  // true when nothing is left. Only where the transport has a thread of its own.
  bool drain(double seconds, bool checked = false);
  void flush();  // the file, as it is now, on disk

 private:
  struct Read {
    std::string leaderboard;
    LeaderboardWindow window;
    bool around;  // the entries around the player, after the top
    bool operator==(const Read&) const = default;
  };
  struct Poll {
    std::string submission;
    double wait;  // before the next read of its status
    bool due;
  };
  enum class Step { kNone, kAccount, kRead, kReport, kPoll };

  void add(OutboxReport report);
  OutboxReport* find(uint64_t serial);
  void kick();  // under the lock: the transport's thread looks for work soon
  void pump();
  Step choose(ServicesRequest& request, std::string& subject);
  bool needsAccount() const;
  void answered(Step step, const std::string& subject, ServicesResponse response);
  void away(Step step, const ServicesResponse& response);
  void tookAccount(const ServicesResponse& response);
  void tookRead(const ServicesResponse& response);
  void tookReport(const ServicesResponse& response);
  void tookPoll(const std::string& submission, const ServicesResponse& response);
  void settle(const std::string& submission, const std::string& leaderboard, int64_t score,
              const std::string& status, const std::string& reason);
  void schedulePoll(const std::string& submission, double wait);
  void rereadBoards(const std::string& leaderboard);
  void answer(OutboxReport& report, bool ok);
  void answerSignIns(bool ok);
  void changed();  // under the lock: the file and the screens are behind
  void say(const std::string& line) const;

  Options options_;
  std::unique_ptr<ServicesTransport> transport_;
  mutable std::mutex mutex_;
  std::condition_variable idle_;
  ServerOutbox data_;
  std::vector<std::pair<BehaviourId, Done>> signIns_;  // waiting for the account
  std::deque<Read> reads_;                             // wanted, the first one on its way when busy
  std::map<std::pair<std::string, LeaderboardWindow>, Leaderboard> boards_;
  std::vector<Poll> polls_;
  std::vector<PendingScore> rejected_;  // this session's
  NotificationQueue* queue_ = nullptr;
  bool busy_ = false, waiting_ = false, kicked_ = false, stopped_ = false;
  uint64_t serials_ = 0, sending_ = 0;  // the last report's serial; the one on its way (0: none)
  double retry_ = 0;
  std::atomic<bool> offline_{false};
  std::atomic<int> leaderboardShown_{0};
  std::atomic<size_t> unlockedCount_{0};
  std::atomic<uint64_t> revision_{0};
  std::unique_ptr<ServicesFile> file_;  // last: its writer stops, saving, before the data goes
};

}  // namespace ll
