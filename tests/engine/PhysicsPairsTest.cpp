// The pair table over rounds that grow it, thin it out and empty it: it must say exactly which pairs are
// new and which ended, against a sorted set.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/PhysicsPairs.h"

namespace ll::test {
namespace {

using Key = std::pair<uint64_t, uint64_t>;

PhysicsPairs::Pair pairOf(const Key& k) {
  return {ObjectId{static_cast<uint32_t>(k.first), 1}, ObjectId{static_cast<uint32_t>(k.second), 1}, k.first,
          k.second};
}

TEST(PhysicsPairsTest, SaysWhichPairsBeganAndEndedAsItGrowsAndShrinks) {
  std::mt19937 rng(14);
  PhysicsPairs table;
  std::set<Key> held;
  uint64_t stamp = 1;
  // Pairs drawn from a window of orders that slides on, as objects come and go; sizes that make the
  // table grow well past its giving-back size, then thin out and empty.
  const size_t rounds[] = {5, 40, 3000, 9000, 9000, 200, 8, 0, 1, 600};
  uint64_t base = 1;
  for (size_t count : rounds) {
    SCOPED_TRACE(count);
    std::set<Key> now;
    while (now.size() < count) {
      uint64_t a = base + rng() % (count + 50);
      now.insert({a, a + 1 + rng() % 6});
    }
    for (const Key& k : now) EXPECT_EQ(table.mark(pairOf(k), stamp), !held.count(k));
    std::vector<PhysicsPairs::Pair> ended;
    table.dropUnmarked(stamp, ended);
    std::vector<Key> endedKeys, want;
    for (const auto& p : ended) endedKeys.push_back({p.orderA, p.orderB});
    std::sort(endedKeys.begin(), endedKeys.end());
    std::set_difference(held.begin(), held.end(), now.begin(), now.end(), std::back_inserter(want));
    EXPECT_EQ(endedKeys, want);
    EXPECT_EQ(table.size(), now.size());
    held = now;
    ++stamp;
    base += count / 3;
  }
}

}  // namespace
}  // namespace ll::test
