// SaveWriter — puts a file's newest contents on disk soon after each change, on a thread of its own
// or on the front end's timer, so that a change never waits for the disk.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/LoopTimer.h"

namespace ll {

class SaveWriter {
 public:
  using Clock = std::chrono::steady_clock;

  struct Desc {
    LoopTimer timer;  // empty: a thread of its own saves (desktop, headless); else the front end's loop
    // How long after a change the save waits, so that a burst of changes makes one save.
    Clock::duration delay = std::chrono::milliseconds(50);
    // How long after one save the next may start.
    Clock::duration spacing = Clock::duration::zero();
    // Writes the newest contents: true when they are on disk (or are not to be saved), false with
    // `error` set. Called with no lock of the writer held, from the writer's thread or timer.
    std::function<bool(std::string& error)> save;
    // Hears a failure, once until a save works again; from the writer's thread too.
    std::function<void(const std::string&)> log;
    std::string what;   // what the log lines call the contents ("Settings")
    std::string where;  // and where they go
  };

  explicit SaveWriter(Desc desc);
  ~SaveWriter();  // saves what is pending
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  void changed();  // from any thread, once the change is visible to `save`
  void flush();    // returns once everything changed so far is on disk, or its save failed
  void settle();   // everything changed so far is already on disk (it was just read from there)

 private:
  bool flushWanted() const { return flushRequests_ != flushesServed_; }
  bool pending() const { return version_ != attemptedVersion_; }
  Clock::time_point due() const;
  void run();
  void schedule(Clock::time_point when);
  void onTimer();
  void saveOnce(std::unique_lock<std::mutex>& lock);
  bool attempt();

  const Desc desc_;
  std::mutex mutex_;
  std::condition_variable wake_;   // the thread: a change, a flush request or the end
  std::condition_variable saved_;  // flushers: a save attempt finished
  uint64_t version_ = 0;           // bumped by every change
  uint64_t attemptedVersion_ = 0;  // the last version a save was tried for
  uint64_t savedVersion_ = 0;      // the version on disk
  uint64_t flushRequests_ = 0, flushesServed_ = 0;
  Clock::time_point firstChange_{};  // of those not yet tried
  Clock::time_point lastSave_{};
  bool stopping_ = false;
  bool failing_ = false;  // the saver's own: a failure was logged and no save has worked since
  std::thread thread_;
  std::shared_ptr<int> alive_ = std::make_shared<int>();  // timer tasks that outlive us find it gone
};

}  // namespace ll
