#include "bcrt/checks.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

// The tests link the checked floors: every check below the tests is live.
static_assert(CheckedBuild, "the tests run with the invariant checks on");

int Evaluations = 0;
bool Holds(bool value) {
  ++Evaluations;
  return value;
}

TEST(InvariantCheck, AHoldingInvariantPassesAndABrokenOneStopsByName) {
  Evaluations = 0;
  TARVIK_CHECK(Holds(true), "the sky is up");
  EXPECT_EQ(Evaluations, 1) << "the condition is evaluated once";
  EXPECT_DEATH(TARVIK_CHECK(Holds(false), "the sky is up"),
               "invariant broken: the sky is up \\(.*checks_test\\.cpp:[0-9]+\\)");
}

}  // namespace
}  // namespace tarvik
