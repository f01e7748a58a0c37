// RingQueueTest — items leave in the order they came, across the ring's wrap and its growth.
#include "platform/standin/RingQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ll {
namespace {

TEST(RingQueue, ItemsLeaveInArrivalOrderThroughWrapsAndGrowth) {
  RingQueue<std::string> queue;
  int pushed = 0, popped = 0;
  // Three in, two out, many times: the ring wraps and grows with items already in it.
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 3; ++i) queue.push(std::to_string(pushed++));
    for (int i = 0; i < 2; ++i) ASSERT_EQ(queue.pop(), std::to_string(popped++));
  }
  while (!queue.empty()) ASSERT_EQ(queue.pop(), std::to_string(popped++));
  EXPECT_EQ(popped, pushed);
}

TEST(RingQueue, ASteadyStreamReusesItsStorage) {
  RingQueue<int> queue;
  for (int i = 0; i < 3; ++i) queue.push(i);
  const size_t capacity = queue.capacity();
  for (int i = 3; i < 1000; ++i) {
    queue.push(i);
    EXPECT_EQ(queue.pop(), i - 3);
  }
  EXPECT_EQ(queue.capacity(), capacity) << "never more than four waiting: the ring never grows";
}

TEST(RingQueue, ClearingLetsGoOfWhatTheItemsHold) {
  auto held = std::make_shared<int>(1);
  RingQueue<std::shared_ptr<int>> queue;
  queue.push(held);
  queue.clear();
  EXPECT_TRUE(queue.empty());
  EXPECT_EQ(held.use_count(), 1);
}

}  // namespace
}  // namespace ll
