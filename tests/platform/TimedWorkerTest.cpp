// Without threads the worker hands its tasks to the host's timer, and a stopped worker's tasks never run,
// however late the host's timer calls back.
#include "platform/standin/TimedWorker.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ll {
namespace {

struct FakeTimer {
  std::vector<std::pair<double, std::function<void()>>> due;
  LoopTimer timer() {
    return [this](double delay, std::function<void()> task) { due.emplace_back(delay, std::move(task)); };
  }
  void runAll() {
    for (auto& [delay, task] : std::exchange(due, {})) task();
  }
};

TEST(TimedWorker, WithAHostTimerTasksRunOnTheHostsLoopWithTheirDelays) {
  FakeTimer host;
  TimedWorker worker(host.timer());
  std::string ran;
  worker.schedule(0.5, [&] { ran += "a"; });
  worker.schedule(0.2, [&] { ran += "b"; });
  ASSERT_EQ(host.due.size(), 2u);
  EXPECT_EQ(host.due[0].first, 0.5);
  EXPECT_EQ(host.due[1].first, 0.2);
  EXPECT_EQ(ran, "") << "nothing runs inside schedule";
  host.runAll();
  EXPECT_EQ(ran, "ab");
}

TEST(TimedWorker, AStoppedWorkersTasksNeverRunThroughTheHostTimer) {
  FakeTimer host;
  std::string ran;
  {
    TimedWorker worker(host.timer());
    worker.schedule(0.1, [&] { ran += "early"; });
    worker.stop();
    worker.schedule(0.1, [&] { ran += "late"; });
  }
  EXPECT_EQ(host.due.size(), 1u) << "a stopped worker schedules nothing more";
  host.runAll();  // the host's timer fires after the worker has gone
  EXPECT_EQ(ran, "");
}

}  // namespace
}  // namespace ll
