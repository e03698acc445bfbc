#include "mozek/search/transposition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "mozek/search/capacity.h"
#include "mozek/search/node_store.h"
#include "search_support.h"

namespace tarvik {
namespace {

using test_support::CheckGraph;
using test_support::MakeEdge;
using test_support::MakeNode;
using test_support::NewGame;
using test_support::ParentsOf;
using test_support::Reachable;

constexpr std::uint16_t Base = 10;
constexpr std::uint16_t Stamp = Base * 128;

// Every position's home slot lies in the home slots, the hash's extremes at
// their two ends; in the reference build it is the position's PositionIndex.
TEST(HomeSlots, EveryPositionHasOneInRangeAndTheReferenceBuildsIsItsIndex) {
  constexpr std::uint32_t TopIndex = (1u << 22) - 1;
  EXPECT_EQ(HomeSlotOf(0, 0), 0u);
  EXPECT_EQ(HomeSlotOf(TopIndex, ~std::uint64_t{0}), TransHomeSlots - 1);
  // The top bits of the key take part only where there are fewer home slots
  // than 2^22 indices.
  if (TournamentBuild) {
    EXPECT_LT(HomeSlotOf(TopIndex, 0), HomeSlotOf(TopIndex, ~std::uint64_t{0}));
  } else {
    EXPECT_EQ(HomeSlotOf(TopIndex, 0), TopIndex);
  }

  // The positions of random games on the largest and the smallest board.
  InitHashKeys();
  std::mt19937 rng(2024);
  int positions = 0;
  for (int game = 0; game < 40; ++game) {
    const std::uint16_t width = game % 2 == 0 ? 22 : 7;
    ASSERT_TRUE(StartGame(width));
    const int n = width - 2;
    while (MoveCount < n * n) {
      const auto column = static_cast<std::uint16_t>(1 + rng() % n);
      const auto row = static_cast<std::uint16_t>(1 + rng() % n);
      if (Board[CellAt(column, row)] != CellEmpty) continue;
      PlaceStone(column, row, static_cast<std::uint8_t>(1 + rng() % 2));
      const std::uint32_t home = HomeSlotOf(PositionIndex, PositionKey);
      ASSERT_LT(home, TransHomeSlots) << "stone " << MoveCount;
      if (!TournamentBuild) {
        ASSERT_EQ(home, PositionIndex) << "stone " << MoveCount;
      }
      ++positions;
    }
  }
  EXPECT_GT(positions, 8000);
}

class TransTable : public ::testing::Test {
 protected:
  void SetUp() override {
    NewGame(15);
    ClearSearchGraph();
  }
  // A node for a position with the given home slot, entered like the search
  // does after a failed lookup. Gives the slot it took (NoSlot: none).
  std::uint32_t Enter(std::uint32_t node, std::uint32_t home, std::uint16_t stamp = Stamp) {
    const TransPlace place = LookupPosition(home, NodePool[node].Key, stamp);
    EXPECT_TRUE(IsNoNode(place.node));
    EnterPosition(place, node, stamp);
    return place.slot == NoSlot ? NoSlot : place.slot + place.distance;
  }
  std::uint32_t Node(std::uint64_t key, std::uint32_t home) { return MakeNode(Base, 1, key, home); }
  std::uint32_t Find(std::uint32_t home, std::uint64_t key, std::uint16_t stamp = Stamp) {
    return LookupPosition(home, key, stamp).node;
  }
};

TEST_F(TransTable, EnteredPositionsAreFoundByTheirFullKey) {
  const std::uint32_t a = Node(0x1000, 500);
  const TransPlace empty = LookupPosition(500, 0x1000, Stamp);
  EXPECT_TRUE(IsNoNode(empty.node));
  EXPECT_EQ(empty.slot, 500u);
  EXPECT_EQ(empty.distance, 0u);
  EXPECT_EQ(Enter(a, 500), 500u);
  EXPECT_EQ(TransStamp[500], Stamp);
  EXPECT_EQ(Find(500, 0x1000), a);
  EXPECT_TRUE(IsNoNode(Find(500, 0x1002))) << "same slot, other key";
  // The next search (a higher stamp) sees the slot as free.
  EXPECT_TRUE(IsNoNode(Find(500, 0x1000, Stamp + 128)));
}

TEST_F(TransTable, SharedHomeSlotsAndChainsRunningIntoEachOther) {
  const std::uint32_t a = Node(0xA0, 700), b = Node(0xB0, 700), c = Node(0xC0, 701),
                      d = Node(0xD0, 700);
  TransStamp[702] = Stamp - 128 + 5;  // an earlier search's slot: free
  EXPECT_EQ(Enter(a, 700), 700u);
  EXPECT_EQ(Enter(b, 700), 701u) << "first free slot after the chain's end";
  EXPECT_EQ(TransStamp[700], Stamp + 1);
  // c's home slot continues a's chain: its lookup walks from there.
  EXPECT_EQ(Enter(c, 701), 702u);
  EXPECT_EQ(TransStamp[701], Stamp + 1);
  TransStamp[703] = Stamp;  // a live slot of some other chain
  EXPECT_EQ(Enter(d, 700), 704u) << "700 -> 701 -> 702, then past the live 703";
  EXPECT_EQ(TransStamp[702], Stamp + 2);
  EXPECT_EQ(Find(700, 0xA0), a);
  EXPECT_EQ(Find(700, 0xB0), b);
  EXPECT_EQ(Find(701, 0xC0), c);
  EXPECT_EQ(Find(700, 0xD0), d);
  EXPECT_EQ(Find(701, 0xD0), d) << "chains that merge are walked to their end";
  EXPECT_TRUE(IsNoNode(Find(700, 0xE0)));
}

TEST_F(TransTable, NoPlaceBeyondReachOrPastTheEndAndChainsStayWalkable) {
  const std::uint32_t a = Node(1, 1000);
  EXPECT_EQ(Enter(a, 1000), 1000u);
  for (std::uint32_t s = 1001; s <= 1000 + 127; ++s) TransStamp[s] = Stamp;  // all live
  const std::uint32_t b = Node(2, 1000);
  EXPECT_EQ(Enter(b, 1000), NoSlot);
  EXPECT_EQ(TransStamp[1000], Stamp) << "the chain's end keeps link 0";
  EXPECT_EQ(TransStamp[1128], 0) << "nothing written 128 slots ahead";
  EXPECT_EQ(Find(1000, 1), a);
  EXPECT_TRUE(IsNoNode(Find(1000, 2)));
  TransStamp[1128] = 0;
  EXPECT_EQ(Enter(b, 1000), NoSlot) << "128 slots ahead is still out of reach";
  TransStamp[1127] = 0;
  EXPECT_EQ(Enter(b, 1000), 1127u);
  EXPECT_EQ(Find(1000, 2), b);

  // The highest home slot's chain may use the overflow slot, and no more.
  const std::uint32_t top = TransHomeSlots - 1;
  const std::uint32_t c = Node(3, top), d = Node(4, top), e = Node(5, top);
  EXPECT_EQ(Enter(c, top), top);
  EXPECT_EQ(Enter(d, top), LastTransSlot);
  EXPECT_EQ(Enter(e, top), NoSlot);
  EXPECT_EQ(Find(top, 3), c);
  EXPECT_EQ(Find(top, 4), d);
  EXPECT_TRUE(IsNoNode(Find(top, 5)));
  // The walk's entry obeys the same limits.
  EnterWalkedNode(e, Stamp);
  EXPECT_EQ(TransStamp[LastTransSlot], Stamp);
  EXPECT_TRUE(IsNoNode(Find(top, 5)));
}

// An old search at base 4 made this graph; the game then followed the
// engine's move X and the opponent's reply R:
//
//   O -> X -> R -> A -> D -> F          R's subgraph: R, A, B, D, F
//   |    |    '--> B --^   (D shared)   Z, G, Y, H, O, X: left behind
//   |    '--> Z -> G
//   '--> Y -> H
class RerootWalk : public ::testing::Test {
 protected:
  static constexpr std::uint16_t Old = 4;
  void SetUp() override {
    NewGame(15);
    ClearSearchGraph();
    ParentCount = 0;
    o = 0;
    x = MakeNode(Old, 2, 0x11, 11);
    y = MakeNode(Old, 2, 0x12, 12);
    r = MakeNode(Old, 1, 0x21, 21);
    z = MakeNode(Old, 1, 0x22, 22);
    h = MakeNode(Old, 1, 0x23, 23);
    a = MakeNode(Old, 2, 0x31, 31);
    b = MakeNode(Old, 2, 0x32, 31);  // shares A's home slot
    g = MakeNode(Old, 2, 0x33, 33);
    d = MakeNode(Old, 1, 0x41, 41);
    f = MakeNode(Old, 2, 0x51, 51);
    MakeEdge(Old, o, x, 100, true);
    MakeEdge(Old, o, y, 101, true);
    MakeEdge(Old, x, r, 102, true);
    MakeEdge(Old, x, z, 103, true);
    MakeEdge(Old, y, h, 104, true);
    MakeEdge(Old, r, a, 105, true);
    MakeEdge(Old, r, b, 106, true);
    MakeEdge(Old, z, g, 107, true);
    MakeEdge(Old, a, d, 108, true);
    MakeEdge(Old, b, d, 109, false);
    MakeEdge(Old, d, f, 110, true);
    // The old search's table held everything.
    for (std::uint32_t n : {x, y, r, z, h, a, b, g, d, f}) {
      EnterPosition(LookupPosition(NodePool[n].HomeSlot, NodePool[n].Key, Old * 128), n, Old * 128);
    }
    NodePool[d].ProofNumber = 0x40000007;
    NodePool[d].DisproofNumber = 3;
    NodePool[r].ProofNumber = 5;
    NodePool[r].DisproofNumber = 0xC0000001;
  }
  std::uint32_t o, x, y, r, z, h, a, b, g, d, f;
};

TEST_F(RerootWalk, KeepsExactlyTheReachableSubgraph) {
  RootNode = r;
  ParentCount = 0;
  constexpr std::uint16_t base = Old + 2, stamp = base * 128;
  const std::uint32_t count = RerootSearchGraph(base, stamp);
  EXPECT_EQ(count, 5u) << "D is counted once";
  EXPECT_EQ(ParentCount, 5u) << "one link per edge of the kept subgraph";
  EXPECT_EQ(ParentsOf(d), (std::vector<std::uint32_t>{a, b}));
  EXPECT_EQ(ParentsOf(f), std::vector<std::uint32_t>{d});
  EXPECT_EQ(ParentsOf(a), std::vector<std::uint32_t>{r});
  EXPECT_EQ(NodePool[r].FirstParent, NoLink);
  EXPECT_EQ(CheckGraph(r, false, true, base), "");
  for (std::uint32_t n : {o, x, y, z, h, g}) EXPECT_LT(NodeStamp[n], base) << n;
  for (std::uint32_t e = NodePool[x].FirstEdge; e != NoEdge; e = EdgeNext[e]) {
    EXPECT_NE(EdgeStamp[e], base) << "X's edges are left behind";
  }
  // The kept nodes are in the new table, the others are not.
  for (std::uint32_t n : {r, a, b, d, f}) {
    EXPECT_EQ(LookupPosition(NodePool[n].HomeSlot, NodePool[n].Key, stamp).node, n) << n;
  }
  for (std::uint32_t n : {x, y, z, h, g}) {
    EXPECT_TRUE(IsNoNode(LookupPosition(NodePool[n].HomeSlot, NodePool[n].Key, stamp).node)) << n;
  }
  EXPECT_EQ(TransNode[21], r) << "the root at its home slot";
  // Numbers and lists come through unchanged.
  EXPECT_EQ(NodePool[d].ProofNumber, 0x40000007u);
  EXPECT_EQ(NodePool[d].DisproofNumber, 3u);
  EXPECT_EQ(NodePool[r].ProofNumber, 5u);
  EXPECT_EQ(NodePool[r].Candidates[2], 106);
  // Allocation now hands out the nodes left behind, never the kept ones.
  NodeCursor = 0;
  std::vector<std::uint32_t> handed;
  for (int i = 0; i < 6; ++i) handed.push_back(AllocateNode(base));
  for (std::uint32_t n : {r, a, b, d, f}) {
    EXPECT_EQ(std::count(handed.begin(), handed.end(), n), 0) << n;
  }
  for (std::uint32_t n : {x, y, z, h, g}) {
    EXPECT_EQ(std::count(handed.begin(), handed.end(), n), 1) << n;
  }
}

TEST_F(RerootWalk, WalkCountsEveryDistinctNodeOfALargeSharedGraph) {
  // A lattice: node (i, j) leads to (i + 1, j) and (i, j + 1), so most nodes
  // have two parents; reachable from (0, 0): all of them.
  constexpr int side = 60;
  std::vector<std::uint32_t> grid(side * side);
  for (int i = 0; i < side * side; ++i) {
    grid[i] = MakeNode(Old, 1, 0x900000 + i, 100000 + (i / 2) * 3);  // pairs share a slot
  }
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      if (i + 1 < side) MakeEdge(Old, grid[i * side + j], grid[(i + 1) * side + j], 1, true);
      if (j + 1 < side) MakeEdge(Old, grid[i * side + j], grid[i * side + j + 1], 2, i == 0);
    }
  }
  RootNode = grid[0];
  ParentCount = 0;
  constexpr std::uint16_t base = Old + 3, stamp = base * 128;
  EXPECT_EQ(RerootSearchGraph(base, stamp), static_cast<std::uint32_t>(side * side));
  EXPECT_EQ(ParentCount, static_cast<std::uint32_t>(2 * side * (side - 1)));
  EXPECT_EQ(Reachable(RootNode).size(), static_cast<std::size_t>(side * side));
  EXPECT_EQ(CheckGraph(RootNode, false, true, base), "");
  for (int i = 0; i < side * side; ++i) {
    ASSERT_EQ(LookupPosition(NodePool[grid[i]].HomeSlot, NodePool[grid[i]].Key, stamp).node,
              grid[i]);
  }
}

}  // namespace
}  // namespace tarvik
