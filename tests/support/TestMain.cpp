// TestMain — runs the tests with every game behaviour registered.
#include <gtest/gtest.h>

#include "support/TestSupport.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ll::test::registerAll();
  return RUN_ALL_TESTS();
}
