// The notification queue: posting order, owners that are gone, and posting from many threads while
// scenes reload.
#include "engine/NotificationQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace ll::test {
namespace {

// Owners as the engine sees them: slots whose generation moves on when their behaviour ends. The
// game thread ends them; posting threads read the ids the way an ad keeps its owner's id.
class OwnerSet {
 public:
  explicit OwnerSet(uint32_t size) : gens_(size) {
    for (auto& gen : gens_) gen.store(1);
  }
  uint32_t size() const { return static_cast<uint32_t>(gens_.size()); }
  BehaviourId owner(uint32_t index) const { return {index, gens_[index].load()}; }
  bool alive(BehaviourId id) const { return id.index < gens_.size() && gens_[id.index].load() == id.gen; }
  void end(uint32_t index) { gens_[index].fetch_add(1); }
  void reload() {
    for (uint32_t i = 0; i < size(); ++i) end(i);
  }

 private:
  std::vector<std::atomic<uint32_t>> gens_;
};

TEST(NotificationQueue, RunsInPostingOrderOnlyWhatWasQueuedBeforeTheCall) {
  NotificationQueue queue;
  OwnerSet owners(1);
  auto alive = [&](BehaviourId id) { return owners.alive(id); };
  std::vector<int> ran;
  queue.post(owners.owner(0), [&] {
    ran.push_back(1);
    queue.post(owners.owner(0), [&] { ran.push_back(3); });
  });
  queue.post(owners.owner(0), nullptr);
  queue.post(owners.owner(0), [&] { ran.push_back(2); });
  EXPECT_EQ(queue.pending(), 2u) << "an empty notification is not queued";

  EXPECT_EQ(queue.deliver(alive), 2u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2})) << "what a notification posts waits for the next delivery";
  EXPECT_EQ(queue.pending(), 1u);
  EXPECT_EQ(queue.deliver(alive), 1u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(NotificationQueue, DropsNotificationsOfOwnersThatAreGone) {
  NotificationQueue queue;
  OwnerSet owners(3);
  auto alive = [&](BehaviourId id) { return owners.alive(id); };
  std::vector<uint32_t> ran;
  auto note = [&](uint32_t index) { return [&ran, index] { ran.push_back(index); }; };
  queue.post(owners.owner(0), note(0));
  queue.post(owners.owner(1), [&] {
    ran.push_back(1);
    owners.end(2);  // a handler that ends another owner in the same delivery
  });
  queue.post(owners.owner(2), note(2));
  queue.post(BehaviourId{}, note(9));
  owners.end(0);

  EXPECT_EQ(queue.deliver(alive), 1u);
  EXPECT_EQ(ran, (std::vector<uint32_t>{1}));
  EXPECT_EQ(queue.pending(), 0u) << "dropped notifications do not come back";
}

TEST(NotificationQueue, ResultsRunWithTheirOutcomeInPostingOrderWithOtherNotifications) {
  NotificationQueue queue;
  OwnerSet owners(2);
  auto alive = [&](BehaviourId id) { return owners.alive(id); };
  std::vector<std::string> ran;
  auto result = [&](const char* name) {
    return [&ran, name](bool ok) { ran.push_back(std::string(name) + (ok ? " ok" : " failed")); };
  };
  queue.post(owners.owner(0), result("first"), true);
  queue.post(owners.owner(0), [&] { ran.push_back("note"); });
  queue.post(owners.owner(0), result("second"), false);
  queue.post(owners.owner(1), result("gone"), true);
  queue.post(owners.owner(0), std::function<void(bool)>{}, true);
  owners.end(1);

  EXPECT_EQ(queue.deliver(alive), 3u);
  EXPECT_EQ(ran, (std::vector<std::string>{"first ok", "note", "second failed"}));
}

// Four threads post 10,000 notifications while the game thread delivers and reloads the scene
// (every owner ends) or removes single owners. Each notification runs once, on the game thread, for
// an owner still alive, in its thread's posting order; or it was dropped because its owner is gone.
TEST(NotificationQueue, ManyThreadsAndSceneReloadsDeliverEachNotificationOnceOrDropIt) {
  constexpr size_t kThreads = 4;
  constexpr size_t kPerThread = 2500;
  constexpr size_t kBacklog = 64;  // posters wait for the game thread, so reloads fall between posts
  NotificationQueue queue;
  OwnerSet owners(8);
  const std::thread::id gameThread = std::this_thread::get_id();

  std::vector<std::vector<BehaviourId>> postedFor(kThreads, std::vector<BehaviourId>(kPerThread));
  std::vector<std::vector<int>> runs(kThreads, std::vector<int>(kPerThread, 0));
  std::vector<size_t> nextRun(kThreads, 0);
  int outOfOrder = 0, offThread = 0, deadOwnerRan = 0;
  std::atomic<size_t> finished{0};

  std::vector<std::thread> posters;
  for (size_t t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      for (size_t seq = 0; seq < kPerThread; ++seq) {
        while (queue.pending() > kBacklog) std::this_thread::yield();
        BehaviourId owner = owners.owner(static_cast<uint32_t>(seq % owners.size()));
        postedFor[t][seq] = owner;
        queue.post(owner, [&, t, seq, owner] {
          offThread += std::this_thread::get_id() != gameThread;
          deadOwnerRan += !owners.alive(owner);
          outOfOrder += seq < nextRun[t];
          nextRun[t] = seq + 1;
          ++runs[t][seq];
        });
      }
      finished.fetch_add(1);
    });
  }

  size_t ranTotal = 0;
  int reloads = 0;
  auto alive = [&](BehaviourId id) { return owners.alive(id); };
  for (uint32_t round = 0;; ++round) {
    const bool allPosted = finished.load() == kThreads;
    if (round % 2 == 1 && queue.pending() > 0) {
      owners.reload();
      ++reloads;
    } else if (round % 5 == 0) {
      owners.end(round % owners.size());
    }
    ranTotal += queue.deliver(alive);
    if (allPosted) break;  // everything was posted before the flag was read, so this delivery took it
    std::this_thread::yield();
  }
  for (auto& poster : posters) poster.join();

  EXPECT_EQ(offThread, 0);
  EXPECT_EQ(deadOwnerRan, 0);
  EXPECT_EQ(outOfOrder, 0);
  EXPECT_EQ(queue.pending(), 0u);
  size_t delivered = 0, dropped = 0, droppedWhileAlive = 0, twice = 0;
  for (size_t t = 0; t < kThreads; ++t) {
    for (size_t seq = 0; seq < kPerThread; ++seq) {
      delivered += runs[t][seq] == 1;
      twice += runs[t][seq] > 1;
      if (runs[t][seq] != 0) continue;
      ++dropped;
      droppedWhileAlive += owners.alive(postedFor[t][seq]);  // generations only grow
    }
  }
  EXPECT_EQ(twice, 0u);
  EXPECT_EQ(droppedWhileAlive, 0u);
  EXPECT_EQ(delivered, ranTotal);
  EXPECT_EQ(delivered + dropped, kThreads * kPerThread);
  EXPECT_GT(reloads, 0);
  EXPECT_GT(delivered, 0u);
  EXPECT_GT(dropped, 0u);
}

}  // namespace
}  // namespace ll::test
