#include "mozek/search/single_move.h"

#include <gtest/gtest.h>

#include <vector>

#include "mozek/search/numbers.h"

namespace tarvik {
namespace {

// The rule on a tally: exactly one open move, above every lost one.
TEST(SingleMoveRule, ComparesTheOpenMoveWithTheLostOnes) {
  struct Row {
    unsigned open;
    std::uint32_t lastOpen, bestLost;
    bool stops;
  } rows[] = {
      {1, 5, 4, true},  {1, 1, 0, true},                     // one open move, nothing lost
      {1, 4, 4, false},                                      // equal counts do not stop
      {1, 3, 4, false}, {1, 0, 0, false}, {0, 5, 4, false},  // no open move at all
      {2, 5, 4, false}, {3, 9, 0, false},
  };
  for (const Row& r : rows) {
    const RootMoveTally tally{r.open, r.lastOpen, r.bestLost};
    EXPECT_EQ(OnlyOneMoveLeft(tally), r.stops)
        << "open " << r.open << ", last open " << r.lastOpen << ", best lost " << r.bestLost;
  }
}

// The tally over the root's children, in edge order, as (ProofNumber,
// DisproofNumber) pairs.
TEST(SingleMoveRule, TallyCountsOpenMovesAndTheBestLostOne) {
  struct Child {
    std::uint32_t proof, disproof;
  };
  struct Row {
    const char* name;
    std::vector<Child> children;
    RootMoveTally tally;
  } rows[] = {
      {"none", {}, {0, 0, 0}},
      {"one open", {{3, 7}}, {1, 7, 0}},
      {"the last open one counts", {{3, 7}, {2, 9}, {4, 5}}, {3, 5, 0}},
      {"flags are masked off", {{1, QuietFlag | 6}, {0, QuietFlag | 8}}, {1, 6, 8}},
      {"an infinite proof is open", {{Infinity, 2}}, {1, 2, 0}},
      {"the largest lost count", {{0, 4}, {5, 3}, {0, 9}, {0, 2}}, {1, 3, 9}},
  };
  for (const Row& r : rows) {
    RootMoveTally tally;
    for (const Child& c : r.children) CountRootMove(tally, c.proof, c.disproof);
    EXPECT_EQ(tally.open, r.tally.open) << r.name;
    EXPECT_EQ(tally.lastOpenDisproof, r.tally.lastOpenDisproof) << r.name;
    EXPECT_EQ(tally.bestLostDisproof, r.tally.bestLostDisproof) << r.name;
  }
}

}  // namespace
}  // namespace tarvik
