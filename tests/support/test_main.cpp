/*
 * Shared test entry point: it parses the gtest flags, prepares the private environment, runs the
 * tests, then removes the environment and returns the result.
 */
#include <gtest/gtest.h>

#include "tests/support/test_environment.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ulvaren::testing::PrepareTestEnvironment();
  const int result = RUN_ALL_TESTS();
  ulvaren::testing::RemoveTestEnvironment();
  return result;
}
