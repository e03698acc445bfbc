// The update step and the move choice, on nodes set up by hand.
#include <gtest/gtest.h>

#include <vector>

#include "mozek/search/node_store.h"
#include "mozek/search/numbers.h"
#include "mozek/search/proof_search.h"
#include "mozek/search/think.h"
#include "search_support.h"

namespace tarvik {
namespace {

using test_support::MakeEdge;
using test_support::MakeNode;
using test_support::NewGame;

struct Child {
  std::uint32_t proof;
  std::uint32_t disproof;
  std::uint8_t expanded;
};

// Node N with the given counts and children; gives its index.
std::uint32_t SetUpNode(std::uint16_t candidates, std::uint16_t threats,
                        const std::vector<Child>& children) {
  NewGame(15);
  ClearSearchGraph();
  ParentCount = 0;
  const std::uint32_t node = MakeNode(2, CellOwn, 1, 1);
  for (std::size_t i = 0; i < children.size(); ++i) {
    const std::uint32_t child = MakeNode(2, CellOther, 100 + i, 100 + i);
    MakeEdge(2, node, child, static_cast<std::uint16_t>(200 + i), true);
    NodePool[child].ProofNumber = children[i].proof;
    NodePool[child].DisproofNumber = children[i].disproof;
    NodePool[child].Expanded = children[i].expanded;
  }
  NodePool[node].CandidateCount = candidates;
  NodePool[node].ThreatCount = threats;
  for (unsigned i = 1; i <= candidates; ++i)
    NodePool[node].Candidates[i] = static_cast<std::uint16_t>(200 + i - 1);
  return node;
}

TEST(UpdateStep, CaseTable) {
  const Child fresh{1, 3, 0};  // a child not expanded yet
  struct Case {
    const char* name;
    std::uint16_t candidates, threats;
    std::vector<Child> children;
    std::uint32_t proof, disproof;
    std::uint16_t bestIndex;
  };
  const Case cases[] = {
      // The worked example: five candidates, two of them threats.
      {"one threat tried", 5, 2, {fresh}, 1, 5, 2},
      {"both threats tried", 5, 2, {fresh, fresh}, 3, 5, 1},
      {"a quiet move tried", 5, 2, {fresh, fresh, fresh}, 0x40000001, 5, 4},
      {"an expanded child wins", 5, 2, {fresh, {1, 7, 2}, fresh}, 7, 5, 2},
      // A forced block that counts as quiet but leaves the opponent lost:
      // the parent is proved, the penalty does not hide it.
      {"quiet block wins", 1, 0, {{Infinity, 0, 0}}, 0, Infinity, 1},
      {"lost child among others", 3, 1, {fresh, fresh, {Infinity, 0, 0}}, 0, 0xC0000003, 3},
      // Counts saturate below the flag bits; flags still join.
      {"saturated sum",
       2,
       2,
       {{0x3FFFFFF0, 4, 1}, {QuietFlag | 0x100, 9, 1}},
       4,
       QuietFlag | CountLimit,
       1},
      {"saturated infinity",
       2,
       2,
       {{CountLimit, 4, 1}, {Infinity, 9, 1}},
       4,
       0xC0000000 | CountLimit,
       1},
      // All candidates tried and every child proved: disproved.
      {"every reply proved", 2, 2, {{0, Infinity, 1}, {0, Infinity, 1}}, Infinity, 0, 1},
      // Infinite options with a finite disproof sum (only full-board lines
      // make these): the descent goes on where the disproof can progress,
      // never into the proved first child.
      {"dead node", 2, 2, {{0, Infinity, 1}, {6, Infinity, 1}}, Infinity, 6, 2},
      {"dead node, smallest proof",
       3,
       3,
       {{9, Infinity, 1}, {0, Infinity, 1}, {4, Infinity, 1}},
       Infinity,
       13,
       3},
  };
  for (const Case& c : cases) {
    const std::uint32_t node = SetUpNode(c.candidates, c.threats, c.children);
    NodePool[node].ProofNumber = 77;
    EXPECT_TRUE(RecomputeNode(node)) << c.name;
    EXPECT_EQ(NodePool[node].ProofNumber, c.proof) << c.name;
    EXPECT_EQ(NodePool[node].DisproofNumber, c.disproof) << c.name;
    EXPECT_EQ(NodePool[node].BestIndex, c.bestIndex) << c.name;
    if (c.bestIndex <= c.children.size()) {
      std::uint32_t edge = NodePool[node].FirstEdge;
      for (unsigned i = 1; i < c.bestIndex; ++i) edge = EdgeNext[edge];
      EXPECT_EQ(NodePool[node].BestChild, EdgeChild[edge]) << c.name;
    }
    EXPECT_FALSE(RecomputeNode(node)) << c.name << ": a second pass changes nothing";
  }
}

// Changes travel up through every parent, and stop where numbers stay.
TEST(UpdateStep, CarriesChangesUpThroughSharedNodes) {
  NewGame(15);
  ClearSearchGraph();
  ParentCount = 0;
  //   root -> a -> d,  root -> b -> d,  root -> c (unaffected)
  const std::uint32_t root = 0;
  NodePool[0].ProofNumber = 1;
  const std::uint32_t a = MakeNode(2, CellOther, 1, 1), b = MakeNode(2, CellOther, 2, 2),
                      c = MakeNode(2, CellOther, 3, 3), d = MakeNode(2, CellOwn, 4, 4);
  MakeEdge(2, root, a, 10, true);
  MakeEdge(2, root, b, 11, true);
  MakeEdge(2, root, c, 12, true);
  MakeEdge(2, a, d, 13, true);
  MakeEdge(2, b, d, 14, false);
  for (std::uint32_t n : {a, b}) NodePool[n].ThreatCount = 1;
  NodePool[root].ThreatCount = 3;
  NodePool[c].ProofNumber = 2;
  NodePool[c].DisproofNumber = 2;
  NodePool[d].ProofNumber = 1;
  NodePool[d].DisproofNumber = 2;
  for (std::uint32_t n : {a, b, root}) {
    StartUpdates(n);
    RunUpdates();
  }
  ASSERT_EQ(test_support::CheckGraph(root, true), "");
  // d's Mover loses: a and b become proved, and c is the root's only move.
  NodePool[d].ProofNumber = Infinity;
  NodePool[d].DisproofNumber = 0;
  StartUpdates(a);
  PushNode(b);
  RunUpdates();
  EXPECT_EQ(NodePool[a].ProofNumber, 0u);
  EXPECT_EQ(NodePool[b].ProofNumber, 0u);
  EXPECT_EQ(NodePool[root].ProofNumber, 2u) << "c is the only move left, its DisproofNumber";
  EXPECT_EQ(test_support::CheckGraph(root, true), "");
}

TEST(MoveChoice, CaseTable) {
  struct Case {
    const char* name;
    std::vector<Child> children;
    unsigned candidate;  // index of the chosen candidate
  };
  const Case cases[] = {
      {"infinite before flagged before plain",
       {{5, 1, 0}, {QuietFlag | 2, 1, 0}, {Infinity, 1, 0}},
       3},
      {"flagged before plain", {{0x3FFFFFFF, 1, 0}, {QuietFlag | 1, 1, 0}}, 2},
      {"largest count", {{4, 1, 0}, {9, 1, 0}, {6, 1, 0}}, 2},
      {"ties go to the earlier child", {{4, 1, 0}, {9, 1, 0}, {9, 1, 0}}, 2},
      {"proved children are passed over", {{0, 50, 0}, {3, 1, 0}}, 2},
      {"every move loses: largest disproof count",
       {{0, QuietFlag | 5, 0}, {0, Infinity | 8, 0}, {0, 7, 0}},
       2},
      {"every move loses, tie", {{0, 7, 0}, {0, QuietFlag | 7, 0}}, 1},
      {"nothing to tell them apart", {{0, QuietFlag, 0}, {0, QuietFlag, 0}}, 1},
      {"no child", {}, 1},
  };
  for (const Case& c : cases) {
    const std::uint32_t node = SetUpNode(5, 2, c.children);
    EXPECT_EQ(ChooseMove(node), 200 + c.candidate - 1) << c.name;
  }
}

}  // namespace
}  // namespace tarvik
