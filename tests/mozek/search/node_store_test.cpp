#include "mozek/search/node_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "mozek/search/think.h"
#include "mozek/search/transposition.h"
#include "search_support.h"

namespace tarvik {
namespace {

using test_support::MakeEdge;
using test_support::MakeNode;
using test_support::NewGame;
using test_support::ParentsOf;

// The highest node and edge indices: the cursors wrap after them.
constexpr std::uint32_t LastNodeIndex = NodePoolSize - 1;
constexpr std::uint32_t LastEdgeIndex = EdgeStoreSize - 1;

// Every entry holds any 9-bit cell, writing one leaves its neighbours alone,
// and a list assigned from a plain one clears the entries after it.
TEST(PackedCells, EveryEntryHoldsANineBitCellOfItsOwn) {
  PackedCells cells;
  std::uint16_t list[PackedCells::Entries + 1] = {};
  for (unsigned i = 1; i <= PackedCells::Entries; ++i) {
    list[i] = static_cast<std::uint16_t>(i % 2 ? 511 - i : 256 + i * 7);
  }
  cells.Assign(list, PackedCells::Entries);
  for (unsigned i = 1; i <= PackedCells::Entries; ++i) ASSERT_EQ(cells[i], list[i]) << i;
  for (const std::uint16_t cell : {0, 255, 256, 483}) {
    for (unsigned i = 1; i <= PackedCells::Entries; ++i) {
      PackedCells changed = cells;
      changed[i] = cell;
      for (unsigned j = 1; j <= PackedCells::Entries; ++j) {
        ASSERT_EQ(changed[j], j == i ? cell : list[j]) << "entry " << j << " after writing " << i;
      }
    }
  }
  cells.Assign(list, 3);
  for (unsigned i = 1; i <= PackedCells::Entries; ++i) {
    EXPECT_EQ(cells[i], i <= 3 ? list[i] : 0) << i;
  }
}

TEST(SearchStore, FreshStartSetsUpNodeZeroAsTheRoot) {
  NewGame(15);
  PlaceStone(8, 8, CellOther);
  NodeStamp[5] = 9;
  EdgeStamp[77] = 9;
  TransStamp[123] = 9 * 128;
  TransStamp[LastTransSlot] = 9 * 128 + 1;
  LastMoveThreat[CellOwn] = 0;
  LastMoveThreat[CellOther] = 0;
  NodePool[0].FirstEdge = 42;
  ClearSearchGraph();
  EXPECT_EQ(RootNode, 0u);
  EXPECT_EQ(NodeCursor, 0u);
  EXPECT_EQ(EdgeCursor, EdgeStoreSize - 1);
  const SearchNode& root = NodePool[0];
  EXPECT_EQ(root.Mover, CellOwn);
  EXPECT_EQ(root.Expanded, 0);
  EXPECT_EQ(root.FirstEdge, NoEdge);
  EXPECT_EQ(root.FirstParent, NoLink);
  EXPECT_EQ(root.Key, PositionKey);
  EXPECT_EQ(NodeStamp[5], 0);
  EXPECT_EQ(EdgeStamp[77], 0);
  EXPECT_EQ(TransStamp[123], 0);
  EXPECT_EQ(TransStamp[LastTransSlot], 0) << "the overflow slot must not stay live";
  EXPECT_GT(QueueHead, QueueTail);
  EXPECT_EQ(LastMoveThreat[CellOwn], 1);
  EXPECT_EQ(LastMoveThreat[CellOther], 1);
  // The first node and edge handed out are 1 and 0.
  EXPECT_EQ(AllocateNode(2), 1u);
  EXPECT_EQ(AllocateEdge(2, 0), 0u);
}

TEST(SearchStore, NodeAllocationSkipsProtectedNodesAndWraps) {
  NewGame(15);
  ClearSearchGraph();
  const std::uint16_t base = 6;
  NodeStamp[2] = base;      // protected: stamped by this search's walk
  NodeStamp[3] = base - 1;  // free: an older stamp
  NodeStamp[LastNodeIndex] = base;
  NodeStamp[0] = base;
  EXPECT_EQ(AllocateNode(base), 1u);
  EXPECT_EQ(AllocateNode(base), 3u);
  EXPECT_EQ(AllocateNode(base), 4u);
  NodeCursor = LastNodeIndex - 2;
  EXPECT_EQ(AllocateNode(base), LastNodeIndex - 1);
  EXPECT_EQ(AllocateNode(base), 1u) << "wraps past the protected last node and node 0";
  EXPECT_EQ(NodeStamp[1], 0) << "allocation leaves stamps alone";
}

TEST(SearchStore, EdgeAllocationSkipsProtectedEdgesAndNeverRepeatsItself) {
  NewGame(15);
  ClearSearchGraph();
  const std::uint16_t base = 7;
  // Everything protected but a few edges; some of the free ones carry older
  // stamps. Handing them all out needs the cursor to wrap past the start.
  std::fill(EdgeStamp, EdgeStamp + EdgeStoreSize, base);
  const std::vector<std::uint32_t> free = {3, 900, LastEdgeIndex - 1, LastEdgeIndex};
  for (std::uint32_t e : free) EdgeStamp[e] = static_cast<std::uint16_t>(e % 3);
  EdgeCursor = 1000;
  std::vector<std::uint32_t> given;
  for (std::size_t i = 0; i < free.size(); ++i) given.push_back(AllocateEdge(base, 0));
  EXPECT_EQ(given, (std::vector<std::uint32_t>{LastEdgeIndex - 1, LastEdgeIndex, 3, 900}));
  for (std::uint32_t e : given) EXPECT_EQ(EdgeStamp[e], base) << "a new edge is protected at once";
  // The child list of node 0 holds them in order of allocation.
  std::vector<std::uint32_t> list;
  for (std::uint32_t e = NodePool[0].FirstEdge; e != NoEdge; e = EdgeNext[e]) list.push_back(e);
  EXPECT_EQ(list, given);
  EXPECT_EQ(EdgeNext[900], NoEdge) << "the list ends at its last edge";
  std::fill(EdgeStamp, EdgeStamp + EdgeStoreSize, 0);
}

TEST(SearchStore, ParentChainsAppendInOrder) {
  NewGame(15);
  ClearSearchGraph();
  ParentCount = 0;
  const std::uint16_t base = 4;
  const std::uint32_t a = MakeNode(base, 2, 10, 10);
  const std::uint32_t b = MakeNode(base, 2, 11, 11);
  const std::uint32_t d = MakeNode(base, 1, 12, 12);
  MakeEdge(base, 0, a, 100, true);
  MakeEdge(base, 0, b, 101, true);
  MakeEdge(base, a, d, 102, true);
  MakeEdge(base, b, d, 103, false);  // D reached by a second move order
  EXPECT_EQ(ParentCount, 4u);
  EXPECT_EQ(ParentsOf(a), std::vector<std::uint32_t>{0});
  EXPECT_EQ(ParentsOf(d), (std::vector<std::uint32_t>{a, b}));
  EXPECT_EQ(ParentNode[NodePool[d].FirstParent], a);
  EXPECT_EQ(ParentNext[ParentNext[NodePool[d].FirstParent]], NoLink) << "the second link ends it";
  // A child that starts a new chain forgets its old links.
  AddParentLink(d, b, true);
  EXPECT_EQ(ParentsOf(d), std::vector<std::uint32_t>{b});
  EXPECT_EQ(ParentCount, 5u);
}

TEST(UpdateQueue, FirstInFirstOutAndAWaitingNodeIsHandedOutOnce) {
  NewGame(15);
  ClearSearchGraph();
  StartUpdates(5);
  PushNode(6);
  PushNode(5);  // still waiting: no second turn
  PushNode(7);
  EXPECT_EQ(TakeNode(), 5u);
  PushNode(5);  // handled since: waits again, behind 6 and 7
  PushNode(6);  // still waiting
  std::vector<std::uint32_t> order;
  for (std::uint32_t n = TakeNode(); !IsNoNode(n); n = TakeNode()) order.push_back(n);
  EXPECT_EQ(order, (std::vector<std::uint32_t>{6, 7, 5}));
  EXPECT_TRUE(IsNoNode(TakeNode()));
  for (std::uint32_t n : {5u, 6u, 7u}) EXPECT_EQ(NodePool[n].Queued, 0);
}

TEST(UpdateQueue, RingWrapsAndOverflowLosesNoNode) {
  NewGame(15);
  ClearSearchGraph();
  // Many passes through the ring with few nodes waiting at a time.
  StartUpdates(1);
  std::uint32_t handled = 0;
  for (std::uint32_t n = TakeNode(); !IsNoNode(n); n = TakeNode()) {
    ++handled;
    if (handled < 3 * UpdateQueueSize) PushNode(1 + handled % 100);
  }
  EXPECT_EQ(handled, 3 * UpdateQueueSize);
  EXPECT_GT(QueueTail, UpdateQueueSize);

  // More distinct nodes waiting at once than the ring holds.
  const std::uint32_t waiting = UpdateQueueSize + 5000;
  StartUpdates(0);
  for (std::uint32_t n = 1; n <= waiting; ++n) PushNode(n * 7 % NodePoolSize);
  for (std::uint32_t n = 1; n <= 100; ++n) PushNode(n * 7);  // waiting already
  std::set<std::uint32_t> seen;
  std::uint32_t taken = 0;
  for (std::uint32_t n = TakeNode(); !IsNoNode(n); n = TakeNode()) {
    ++taken;
    seen.insert(n);
  }
  EXPECT_EQ(taken, waiting + 1);
  EXPECT_EQ(seen.size(), waiting + 1);
  for (std::uint32_t n = 0; n < NodePoolSize; ++n) ASSERT_EQ(NodePool[n].Queued, 0) << n;
}

// A root node of player 1 with four expanded candidates, two of them threats.
class FollowMoveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NewGame(15);
    ClearSearchGraph();
    NodePool[0].ThreatCount = 2;
    for (int i = 0; i < 4; ++i) {
      children[i] = MakeNode(2, CellOther, 100 + i, 100 + i);
      MakeEdge(2, 0, children[i], cells[i], true);
    }
    NodePool[0].CandidateCount = 5;
    NodePool[0].Candidates[5] = 200;  // a candidate not tried yet
    LastMoveThreat[CellOwn] = 7;
    LastMoveThreat[CellOther] = 7;
  }
  std::uint32_t children[4];
  const std::uint16_t cells[4] = {120, 121, 122, 123};
};

TEST_F(FollowMoveTest, CaseTable) {
  struct Case {
    std::uint8_t player;
    std::uint16_t cell;
    int child;          // index into children, -1: none
    std::uint8_t flag;  // LastMoveThreat of the player afterwards
  };
  const Case cases[] = {
      {CellOwn, 120, 0, 1},                            // first candidate, a threat move
      {CellOwn, 121, 1, 1},                            // second: still a threat move
      {CellOwn, 122, 2, 0},                            // third, past ThreatCount 2: quiet
      {CellOwn, 123, 3, 0},    {CellOwn, 200, -1, 7},  // a candidate never expanded
      {CellOwn, 50, -1, 7},                            // no candidate at all
      {CellOther, 120, -1, 7},                         // the wrong player
  };
  for (const Case& c : cases) {
    RootNode = 0;
    LastMoveThreat[c.player] = 7;
    FollowMove(c.player, c.cell);
    if (c.child < 0) {
      EXPECT_TRUE(IsNoNode(RootNode)) << c.cell;
    } else {
      EXPECT_EQ(RootNode, children[c.child]) << c.cell;
    }
    EXPECT_EQ(LastMoveThreat[c.player], c.flag) << c.cell;
  }
  // From none nothing is followed; an unexpanded node leads nowhere.
  RootNode = NoNode;
  FollowMove(CellOwn, 120);
  EXPECT_TRUE(IsNoNode(RootNode));
  RootNode = children[0];
  FollowMove(CellOther, 1);
  EXPECT_TRUE(IsNoNode(RootNode));
}

TEST_F(FollowMoveTest, PlaceStoneFollowsAndTakeBackForgets) {
  RootNode = 0;
  PlaceStone(static_cast<std::uint16_t>(cells[2] % 17), static_cast<std::uint16_t>(cells[2] / 17),
             CellOwn);
  EXPECT_EQ(RootNode, children[2]);
  TakeBack();
  EXPECT_TRUE(IsNoNode(RootNode));
}

TEST(SearchStore, ResetGameClearsRootStampsAndQueue) {
  NewGame(15);
  ClearSearchGraph();
  NodeStamp[1234] = 5;
  UpdateQueue[77] = 9;
  RootNode = 3;
  ResetGame();
  EXPECT_TRUE(IsNoNode(RootNode));
  EXPECT_EQ(NodeStamp[1234], 0);
  EXPECT_EQ(UpdateQueue[77], 0u);
}

// In a process that has not played yet, the root is none: a search asked for
// before any START does not follow node 0 of an empty pool. With no board it
// gives no cell at all.
TEST(SearchStoreDeathTest, RootIsNoneAtProcessStart) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool none = IsNoNode(RootNode);
        FollowMove(CellOwn, 10);
        const MovePair move = Think();
        std::exit(none && IsNoNode(RootNode) && move.column == 0 && move.row == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tarvik
