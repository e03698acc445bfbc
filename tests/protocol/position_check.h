// The position checks of the tests that feed the command loop bad input:
// the from-scratch consistency check as a GoogleTest assertion, and
// PositionSnapshot for what a refused command must leave as it was.
#pragma once

#include <gtest/gtest.h>

#include "mozek/position/position_check.h"

namespace tarvik {

// Board, MoveList, MoveCount and the hash keys describe one position.
inline testing::AssertionResult PositionIsConsistent() {
  if (const auto fault = FindPositionFault()) return testing::AssertionFailure() << *fault;
  return testing::AssertionSuccess();
}

}  // namespace tarvik
