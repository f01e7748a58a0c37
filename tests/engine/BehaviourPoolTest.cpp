// BehaviourPoolTest — behaviours' memory is recycled by size while each is still built and destroyed.
#include <gtest/gtest.h>

#include <memory>

#include "host/Behaviour.h"

namespace ll {
namespace {

int destroyed = 0;

struct Small : Behaviour {
  int32_t value = 7;
  ~Small() override { ++destroyed; }
};
struct Medium : Behaviour {
  char bytes[200] = {};
};

TEST(BehaviourPool, AFreedBehavioursMemoryServesTheNextOfItsSizeOnly) {
  if (!BehaviourPool::kRecycles) GTEST_SKIP() << "sanitized builds give every behaviour fresh memory";
  destroyed = 0;
  auto* first = new Small;
  void* at = first;
  first->value = 42;
  delete first;
  EXPECT_EQ(destroyed, 1) << "the destructor runs when the behaviour goes, not when its memory is reused";
  auto medium = std::make_unique<Medium>();
  EXPECT_NE(static_cast<void*>(medium.get()), at) << "another size class never takes the block";
  std::unique_ptr<Behaviour> second = std::make_unique<Small>();
  EXPECT_EQ(static_cast<void*>(second.get()), at);
  EXPECT_EQ(static_cast<Small&>(*second).value, 7) << "the new behaviour is built afresh";
  second.reset();  // through the base: the dynamic type's size finds the right class
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(static_cast<void*>(std::make_unique<Small>().get()), at);
}

}  // namespace
}  // namespace ll
