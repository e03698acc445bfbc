#include "mozek/search/think.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "mozek/search/node_store.h"
#include "mozek/search/numbers.h"
#include "mozek/search/proof_search.h"
#include "mozek/search/transposition.h"
#include "search_support.h"
#include "support/cells.h"

namespace tarvik {

// Found by argument-dependent lookup; internal to this file.
static bool operator==(MovePair a, MovePair b) { return a.column == b.column && a.row == b.row; }
static std::ostream& operator<<(std::ostream& out, MovePair m) {
  return out << "(" << m.column << ", " << m.row << ")";
}

namespace {

using test_support::CheckGraph;
using test_support::MakeEdge;
using test_support::MakeNode;
using test_support::NewGame;
using test_support::PlaceStones;
using test_support::Reachable;
using test_support::Stone;

// Positions of a 15 by 15 board (board-internal columns and rows, 1 .. 15),
// the engine (1) to move.
// A quiet middle game: the search runs long without deciding anything.
const std::vector<Stone> MiddleGame = {{8, 8, 1}, {9, 9, 2},  {8, 7, 1}, {8, 6, 2},
                                       {9, 7, 1}, {10, 6, 2}, {7, 9, 1}, {10, 8, 2}};
// The engine wins by force within a few moves, starting with (8, 5).
const std::vector<Stone> ForcedWin = {{5, 5, 1}, {6, 5, 1},  {7, 5, 1},   {4, 5, 2}, {8, 7, 1},
                                      {8, 9, 1}, {8, 10, 2}, {12, 12, 2}, {12, 2, 2}};

// Limits with a node limit, the rest as by default.
SearchLimits NodeLimit(std::uint32_t nodes) {
  SearchLimits limits;
  limits.nodeLimit = nodes;
  return limits;
}

// Limits with a limit on the nodes the search initialises itself.
SearchLimits NewNodeLimit(std::uint32_t nodes) {
  SearchLimits limits;
  limits.newNodeLimit = nodes;
  return limits;
}

// A time budget that counts how often it is asked for.
int BudgetCalls = 0;
std::uint32_t CountedBudget() {
  ++BudgetCalls;
  return NoTimeLimit();
}

MovePair At(int column, int row) {
  return {static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(row)};
}

// The child of node for candidate cell, or NoNode.
std::uint32_t ChildFor(std::uint32_t node, std::uint16_t cell) {
  const SearchNode& n = NodePool[node];
  std::uint32_t e = n.FirstEdge;
  for (unsigned i = 1; i <= n.Expanded; ++i, e = EdgeNext[e]) {
    if (n.Candidates[i] == cell) return EdgeChild[e];
  }
  return NoNode;
}

std::uint16_t CellOf(MovePair m) {
  return static_cast<std::uint16_t>(test_support::CellAt(m.column, m.row));
}

// The middle game after a small search, then two more stones, the engine to
// move: a graph built by hand for this position and set as RootNode is
// carried by the next search (its base count is above the earlier one's).
// Gives the base count.
std::uint16_t HandBuiltGraphPosition() {
  NewGame(15);
  PlaceStones(MiddleGame);
  Think(NodeLimit(10));
  PlaceStones({{3, 3, 1}, {12, 12, 2}});
  EXPECT_TRUE(IsNoNode(RootNode));
  return MoveCount;
}

// The position as Think must leave it (the stone list is entries 1 ..
// MoveCount; the search uses the entries above as its path).
struct PositionImage {
  PositionImage() {
    std::memcpy(board, BoardStorage, sizeof board);
    std::memcpy(moves, MoveList, sizeof moves);
    count = MoveCount;
    index = PositionIndex;
    key = PositionKey;
  }
  bool operator==(const PositionImage& o) const {
    return std::memcmp(board, o.board, sizeof board) == 0 &&
           std::memcmp(moves, o.moves, (count + 1) * sizeof moves[0]) == 0 && count == o.count &&
           index == o.index && key == o.key;
  }
  std::uint8_t board[BoardStorageSize];
  std::uint16_t moves[MoveListCapacity + 1];
  std::uint16_t count;
  std::uint32_t index;
  std::uint64_t key;
};

TEST(ThinkOpening, FirstMoveAndReplyToOneStoneNeedNoTimeBudget) {
  struct Case {
    int size;
    std::vector<Stone> stones;
    MovePair move;
  };
  const Case cases[] = {
      {15, {}, At(8, 8)},           // protocol 7,7
      {20, {}, At(11, 10)},         // protocol 10,9
      {5, {}, At(2, 4)},            // protocol 1,3
      {15, {{8, 8, 2}}, At(7, 7)},  // the first draw of the process: 6,6
  };
  for (const Case& c : cases) {
    NewGame(c.size);
    PlaceStones(c.stones);
    const PositionImage before;
    SearchLimits limits;
    limits.timeBudget = CountedBudget;
    BudgetCalls = 0;
    const MovePair move = Think(limits);
    EXPECT_EQ(move, c.move) << c.size;
    EXPECT_EQ(CellOf(move), NodePool[0].Candidates[1]) << "the root's first candidate";
    EXPECT_EQ(BudgetCalls, 0) << "no time budget was asked for";
    EXPECT_EQ(SearchNodeCount, 1u) << "only the root is initialised";
    EXPECT_TRUE(SearchStopped);
    EXPECT_EQ(RootNode, 0u);
    EXPECT_EQ(NodePool[0].Expanded, 0);
    EXPECT_TRUE(PositionImage() == before);
  }
}

TEST(ThinkRoot, DecidedByItsOwnInitialisation) {
  struct Case {
    const char* name;
    std::vector<Stone> stones;
    std::vector<MovePair> moves;  // any of them is right
  };
  const Case cases[] = {
      // The engine completes five: the filter leaves that cell alone.
      {"five", {{3, 8, 2}, {4, 8, 1}, {5, 8, 1}, {6, 8, 1}, {7, 8, 1}, {12, 3, 2}}, {At(8, 8)}},
      // The opponent has an open four: two cells complete five, the root
      // is lost and plays candidate 1 of the list as it came.
      {"lost",
       {{4, 8, 2}, {5, 8, 2}, {6, 8, 2}, {7, 8, 2}, {12, 12, 1}, {2, 13, 1}},
       {At(3, 8), At(8, 8)}},
  };
  for (const Case& c : cases) {
    NewGame(15);
    PlaceStones(c.stones);
    const MovePair move = Think();
    EXPECT_EQ(SearchNodeCount, 1u) << c.name;
    EXPECT_EQ(NodePool[0].Expanded, 0) << c.name;
    EXPECT_EQ(CellOf(move), NodePool[0].Candidates[1]) << c.name;
    bool listed = false;
    for (MovePair m : c.moves) listed |= m == move;
    EXPECT_TRUE(listed) << c.name << " " << move;
  }
}

TEST(ThinkRoot, SingleThreatMoveIsExpandedOnceAndPlayed) {
  NewGame(15);
  // The opponent's four 4..7 must be blocked at (8, 8), which also makes an
  // open three of the engine's in column 8: a threat move.
  PlaceStones({{3, 8, 1}, {4, 8, 2}, {5, 8, 2}, {6, 8, 2}, {7, 8, 2}, {8, 9, 1}, {8, 10, 1}});
  EXPECT_EQ(Think(), At(8, 8));
  const SearchNode& root = NodePool[0];
  EXPECT_EQ(root.CandidateCount, 1);
  EXPECT_EQ(root.ThreatCount, 1);
  EXPECT_EQ(root.Expanded, 1);
  EXPECT_EQ(SearchNodeCount, 2u);
}

TEST(ThinkRoot, ProvedWinIsCarriedToTheNextSearch) {
  NewGame(15);
  PlaceStones(ForcedWin);
  const MovePair first = Think();
  EXPECT_EQ(first, At(8, 5));
  ASSERT_EQ(NodePool[RootNode].ProofNumber, 0u);
  const std::uint32_t child = ChildFor(RootNode, CellOf(first));
  ASSERT_FALSE(IsNoNode(child));
  EXPECT_EQ(NodePool[child].DisproofNumber, 0u);
  ASSERT_GE(NodePool[child].Expanded, 1);
  const std::uint16_t reply = NodePool[child].Candidates[1];
  PlaceStone(first.column, first.row, CellOwn);
  PlaceStone(static_cast<std::uint16_t>(reply % BoardWidth),
             static_cast<std::uint16_t>(reply / BoardWidth), CellOther);
  const std::uint32_t kept = RootNode;
  ASSERT_FALSE(IsNoNode(kept));
  ASSERT_EQ(NodePool[kept].ProofNumber, 0u) << "every reply of a lost node is proved";
  const std::size_t reachable = Reachable(kept).size();
  const std::uint32_t cursor = NodeCursor;
  const MovePair second = Think();
  EXPECT_EQ(RootNode, kept);
  EXPECT_EQ(SearchNodeCount, reachable) << "no iteration after the walk";
  EXPECT_EQ(NodeCursor, cursor) << "no node made";
  EXPECT_EQ(CellOf(second), ChooseMove(kept));
  const std::uint32_t next = ChildFor(kept, CellOf(second));
  ASSERT_FALSE(IsNoNode(next)) << "the move is one of the kept children";
  EXPECT_EQ(NodePool[next].DisproofNumber, 0u) << "and it wins";
  EXPECT_EQ(CheckGraph(kept, true, true, MoveCount), "");
}

// The case of a forced block that counts as a quiet move but makes a four
// the opponent cannot survive: the block's node N must read as proved, not
// as the flag 0x40000000, so that the root sees the win and no descent runs
// into the lost node K.
//
//   R (engine) --m--> M (opponent) --n--> N (engine, block is quiet) --k--> K (lost)
TEST(ThinkRoot, AWinBehindAQuietForcedBlockIsRecognised) {
  const std::uint16_t base = HandBuiltGraphPosition();
  const std::uint16_t m = 13 * 17 + 3, n = 13 * 17 + 4, k = 13 * 17 + 5;
  const std::uint32_t r =
      MakeNode(base, CellOwn, PositionKey, HomeSlotOf(PositionIndex, PositionKey));
  ToggleStoneKeys(CellOwn, m);
  const std::uint32_t mm =
      MakeNode(base, CellOther, PositionKey, HomeSlotOf(PositionIndex, PositionKey));
  ToggleStoneKeys(CellOther, n);
  const std::uint32_t nn =
      MakeNode(base, CellOwn, PositionKey, HomeSlotOf(PositionIndex, PositionKey));
  ToggleStoneKeys(CellOwn, k);
  const std::uint32_t kk =
      MakeNode(base, CellOther, PositionKey, HomeSlotOf(PositionIndex, PositionKey));
  ToggleStoneKeys(CellOwn, k);
  ToggleStoneKeys(CellOther, n);
  ToggleStoneKeys(CellOwn, m);
  ParentCount = 0;
  MakeEdge(base, r, mm, m, true);
  MakeEdge(base, mm, nn, n, true);
  MakeEdge(base, nn, kk, k, true);
  NodePool[r].CandidateCount = 3;
  NodePool[r].ThreatCount = 1;
  NodePool[mm].ThreatCount = 1;
  NodePool[nn].ThreatCount = 0;         // the block is no threat move of N
  NodePool[kk].ProofNumber = Infinity;  // K's Mover has lost at creation
  NodePool[kk].DisproofNumber = 0;
  NodePool[kk].BestIndex = 0;
  StartUpdates(nn);
  RunUpdates();
  EXPECT_EQ(NodePool[nn].ProofNumber, 0u) << "proved, not hidden by the quiet penalty";
  EXPECT_EQ(NodePool[mm].DisproofNumber, 0u);
  EXPECT_EQ(NodePool[r].ProofNumber, 0u);
  RootNode = r;
  const std::uint32_t cursor = NodeCursor;
  EXPECT_EQ(CellOf(Think()), m);
  EXPECT_EQ(SearchNodeCount, 4u) << "the walk's four nodes, no iteration";
  EXPECT_EQ(NodeCursor, cursor);
}

// A parent that has tried a quiet move penalises a child without children.
// Once the child gets a child the penalty goes, even when the child's own
// numbers stay the same: the parent must be recomputed all the same.
TEST(ThinkSearch, FirstChildLiftsThePenaltyAtTheParent) {
  const std::uint16_t base = HandBuiltGraphPosition();
  const std::uint16_t cell = 8 * 17 + 5;  // X then has six threat moves
  const std::uint32_t r =
      MakeNode(base, CellOwn, PositionKey, HomeSlotOf(PositionIndex, PositionKey));
  // X, the position after the engine's stone on cell, initialised for real.
  Board[cell] = CellOwn;
  MoveList[++MoveCount] = cell;
  ToggleStoneKeys(CellOwn, cell);
  const std::uint32_t x =
      MakeNode(base, CellOther, PositionKey, HomeSlotOf(PositionIndex, PositionKey));
  InitialiseNode(x);
  ToggleStoneKeys(CellOwn, cell);
  Board[cell] = CellEmpty;
  --MoveCount;
  ParentCount = 0;
  MakeEdge(base, r, x, cell, true);
  NodePool[r].ThreatCount = 0;  // the move to X was quiet: R penalises X
  RecomputeNode(r);
  ASSERT_EQ(NodePool[r].ProofNumber, NodePool[x].DisproofNumber | QuietFlag);
  const std::uint32_t proof = NodePool[x].ProofNumber, disproof = NodePool[x].DisproofNumber;
  RootNode = r;
  Think(NodeLimit(3));  // the walk's two nodes and one new one: X is expanded once
  ASSERT_EQ(NodePool[x].Expanded, 1);
  EXPECT_EQ(NodePool[x].ProofNumber, proof) << "X's numbers did not change...";
  EXPECT_EQ(NodePool[x].DisproofNumber, disproof);
  EXPECT_EQ(NodePool[r].ProofNumber, disproof) << "...yet R sees X without the penalty";
  EXPECT_EQ(CheckGraph(r, true), "");
}

TEST(ThinkSearch, LeavesThePositionAsItFoundIt) {
  for (int limit : {2, 37, 3000}) {
    NewGame(15);
    PlaceStones(MiddleGame);
    SearchLimits limits = NodeLimit(static_cast<std::uint32_t>(limit));
    limits.timeBudget = CountedBudget;
    BudgetCalls = 0;
    const PositionImage before;
    const MovePair move = Think(limits);
    EXPECT_EQ(BudgetCalls, 1) << "the budget is asked for once";
    EXPECT_TRUE(PositionImage() == before) << limit;
    EXPECT_TRUE(IsInsideCell(move.column, move.row));
    EXPECT_EQ(Board[CellOf(move)], CellEmpty);
    EXPECT_EQ(SearchNodeCount, static_cast<std::uint32_t>(limit));
    EXPECT_FALSE(SearchStopped) << "the node limit ended it";
    EXPECT_EQ(RootNode, 0u);
    EXPECT_EQ(CheckGraph(0, true), "") << limit;
  }
}

// The graph is carried only when the game followed it since the search that
// built it; otherwise the next search starts fresh at node 0.
TEST(ThinkSearch, StartsFreshUnlessTheGameFollowedTheGraph) {
  NewGame(15);
  PlaceStones(MiddleGame);
  const SearchLimits limits = NodeLimit(500);
  const MovePair first = Think(limits);
  EXPECT_EQ(Think(limits), first) << "the same stones again: a fresh search, the same answer";
  EXPECT_EQ(RootNode, 0u);
  EXPECT_EQ(SearchNodeCount, 500u);
  EXPECT_EQ(CheckGraph(0, true), "");

  const std::uint32_t child = ChildFor(0, CellOf(first));
  ASSERT_FALSE(IsNoNode(child));
  ASSERT_GE(NodePool[child].Expanded, 1);
  const std::uint16_t reply = NodePool[child].Candidates[1];
  const auto replyStone = [&] {
    PlaceStone(static_cast<std::uint16_t>(reply % BoardWidth),
               static_cast<std::uint16_t>(reply / BoardWidth), CellOther);
  };
  PlaceStone(first.column, first.row, CellOwn);
  replyStone();
  ASSERT_FALSE(IsNoNode(RootNode)) << "followed two plies down";
  TakeBack();
  EXPECT_TRUE(IsNoNode(RootNode));
  Think(limits);
  EXPECT_EQ(RootNode, 0u) << "after a take-back";

  TakeBack();  // back to the middle game
  EXPECT_EQ(Think(limits), first);
  PlaceStone(first.column, first.row, CellOwn);
  ASSERT_FALSE(IsNoNode(RootNode));
  PlaceStone(1, 1, CellOther);  // no child made for this stone
  EXPECT_TRUE(IsNoNode(RootNode));
  Think(limits);
  EXPECT_EQ(RootNode, 0u) << "after a stone the graph did not hold";
}

TEST(ThinkSearch, TranspositionsAreLinkedNotEvaluated) {
  NewGame(15);
  PlaceStones(MiddleGame);
  Think(NodeLimit(3000));
  // Every initialised node is reachable once; every iteration made one edge
  // and one link. More links than new nodes: some iterations found their
  // position in the table and made no node.
  const std::vector<std::uint32_t> nodes = Reachable(0);
  EXPECT_EQ(nodes.size(), SearchNodeCount);
  EXPECT_GT(ParentCount, SearchNodeCount - 1);
  std::size_t shared = 0;
  for (std::uint32_t node : nodes) shared += test_support::ParentsOf(node).size() > 1;
  EXPECT_GT(shared, 0u);
  EXPECT_EQ(ParentCount - (SearchNodeCount - 1), [&] {
    std::size_t extra = 0;
    for (std::uint32_t node : nodes) {
      const std::size_t parents = test_support::ParentsOf(node).size();
      if (parents > 1) extra += parents - 1;
    }
    return extra;
  }());
  EXPECT_EQ(CheckGraph(0, true), "");
}

// A clock that records the node count and the iteration at every reading.
std::vector<std::uint32_t> ClockReadings;
std::vector<std::uint32_t> ClockIterationsSeen;
std::uint64_t TimeUpAfter = ~0ull;  // readings before the time is up
std::uint64_t RecordingClock() {
  ClockReadings.push_back(SearchNodeCount);
  ClockIterationsSeen.push_back(SearchExpansions);
  return ClockReadings.size() > TimeUpAfter ? ~0ull / 2 : 0;
}

// Limits of a search up to the node limit that reads the recording clock.
SearchLimits StartRecordingClock(std::uint64_t timeUpAfter, std::uint32_t nodeLimit = NodeCap) {
  ClockReadings.clear();
  ClockIterationsSeen.clear();
  TimeUpAfter = timeUpAfter;
  SearchLimits limits = NodeLimit(nodeLimit);
  limits.clock = RecordingClock;
  return limits;
}

// The readings at node counts off the 200 + k * 2048 schedule are the time
// checks between them: each exactly ClockIterations iterations after the
// reading before it, and no two readings further apart than that.
void ExpectTimeChecksBetween(const std::set<std::uint32_t>& schedule) {
  for (std::size_t i = 1; i < ClockReadings.size(); ++i) {
    const std::uint32_t gap = ClockIterationsSeen[i] - ClockIterationsSeen[i - 1];
    EXPECT_LE(gap, ClockIterations) << "reading " << i;
    if (!schedule.count(ClockReadings[i])) {
      EXPECT_EQ(gap, ClockIterations) << "reading " << i;
    }
  }
}

std::set<std::uint32_t> NodeCountReadings(const std::set<std::uint32_t>& schedule) {
  std::set<std::uint32_t> seen;
  for (std::uint32_t count : ClockReadings) {
    if (schedule.count(count)) seen.insert(count);
  }
  return seen;
}

TEST(ThinkChecks, ClockIsReadAt200MoreThanMultiplesOf2048) {
  NewGame(15);
  PlaceStones(MiddleGame);
  Think(StartRecordingClock(~0ull, 4400));
  const std::set<std::uint32_t> schedule{0, 200, 2248, 4296};
  EXPECT_EQ(NodeCountReadings(schedule), schedule);
  ExpectTimeChecksBetween(schedule);

  // Time up at the second reading: the search ends there, at count 200 or
  // at the time check before it.
  NewGame(15);
  PlaceStones(MiddleGame);
  Think(StartRecordingClock(1));
  ASSERT_EQ(ClockReadings.size(), 2u);
  EXPECT_EQ(SearchNodeCount, ClockReadings[1]);
  EXPECT_TRUE(SearchNodeCount == 200u || ClockIterationsSeen[1] == ClockIterations);
  EXPECT_TRUE(SearchStopped);
}

// A clock that moves on by 1 ms at every reading, and a 3 ms budget that
// notes the readings made before it was asked for.
std::uint64_t Ticks = 0;
std::uint64_t TicksAtBudget = 0;
std::uint64_t TickingClock() { return Ticks++; }
std::uint32_t ThreeMsBudget() {
  ++BudgetCalls;
  TicksAtBudget = Ticks;
  return 3;
}

TEST(ThinkChecks, TheBudgetIsAskedForOnceBeforeTheClockStartsAndEndsTheSearch) {
  NewGame(15);
  PlaceStones(MiddleGame);
  Ticks = 0;
  BudgetCalls = 0;
  SearchLimits limits;
  limits.clock = TickingClock;
  limits.timeBudget = ThreeMsBudget;
  Think(limits);
  EXPECT_EQ(BudgetCalls, 1);
  EXPECT_EQ(TicksAtBudget, 0u) << "asked for before the first reading";
  EXPECT_EQ(Ticks, 4u) << "the start at 0, then checks at 1, 2 and 3 ms: 3 spends the budget";
  EXPECT_TRUE(SearchStopped);
}

// A crowded 5 by 5 board where most iterations link positions already in
// the table: the node count alone would leave the clock unread for
// thousands of iterations (tens of thousands deeper into the search), past
// the budget.
TEST(ThinkChecks, LinkingIterationsStillReadTheClock) {
  NewGame(5);
  PlaceStones({{2, 4, 2},
               {2, 3, 1},
               {3, 3, 2},
               {4, 2, 1},
               {5, 5, 2},
               {4, 4, 1},
               {4, 5, 2},
               {3, 5, 1},
               {5, 2, 2},
               {5, 1, 1},
               {1, 1, 2},
               {1, 2, 1},
               {2, 1, 2}});
  Think(StartRecordingClock(~0ull, 20000));
  std::set<std::uint32_t> schedule{0};
  for (std::uint32_t count = 200; count <= 20000; count += 2048) schedule.insert(count);
  // The longest stretch of iterations between two readings at node counts.
  std::uint32_t longest = 0, previous = 0;
  for (std::size_t i = 0; i < ClockReadings.size(); ++i) {
    if (!schedule.count(ClockReadings[i])) continue;
    longest = std::max(longest, ClockIterationsSeen[i] - previous);
    previous = ClockIterationsSeen[i];
  }
  ASSERT_GT(longest, 2 * 2048u) << "the position no longer links mostly";
  ExpectTimeChecksBetween(schedule);
  EXPECT_GE(ClockReadings.size(), SearchExpansions / ClockIterations);
  EXPECT_LE(SearchExpansions - ClockIterationsSeen.back(), ClockIterations);
}

// The middle game searched to 6000 nodes, then the engine's move and the
// opponent's reply with the largest subgraph: RootNode is that subgraph's
// root, and the next search keeps it. Gives its node count.
std::uint32_t FollowTheLargestReply() {
  NewGame(15);
  PlaceStones(MiddleGame);
  const MovePair move = Think(NodeLimit(6000));
  const std::uint32_t child = ChildFor(RootNode, CellOf(move));
  EXPECT_FALSE(IsNoNode(child));
  std::uint16_t reply = 0;
  std::size_t largest = 0;
  const SearchNode& c = NodePool[child];
  std::uint32_t e = c.FirstEdge;
  for (unsigned i = 1; i <= c.Expanded; ++i, e = EdgeNext[e]) {
    const std::size_t size = Reachable(EdgeChild[e]).size();
    if (size > largest) largest = size, reply = c.Candidates[i];
  }
  EXPECT_GT(largest, 1u);
  PlaceStone(move.column, move.row, CellOwn);
  PlaceStone(static_cast<std::uint16_t>(reply % BoardWidth),
             static_cast<std::uint16_t>(reply / BoardWidth), CellOther);
  const std::uint32_t walk = static_cast<std::uint32_t>(Reachable(RootNode).size());
  EXPECT_EQ(walk, largest);
  return walk;
}

TEST(ThinkChecks, KeptGraphCountsOnFromTheWalk) {
  const std::uint32_t walk = FollowTheLargestReply();
  const std::uint32_t kept = RootNode;
  Think(StartRecordingClock(~0ull, walk + 4200));
  EXPECT_EQ(RootNode, kept);
  std::set<std::uint32_t> expected{0};
  for (std::uint32_t count = 200; count <= walk + 4200; count += 2048) {
    if (count > walk) expected.insert(count);
  }
  EXPECT_EQ(NodeCountReadings(expected), expected) << "walk " << walk;
  ExpectTimeChecksBetween(expected);
  EXPECT_EQ(CheckGraph(kept, true), "");
}

// A kept graph of the given number of nodes for the position on the board:
// a root with two children a and b, b leading to a long chain.
struct ChainGraph {
  std::uint32_t root, a, b;
};

ChainGraph KeptChainGraph(std::uint16_t base, std::uint32_t nodes) {
  ChainGraph g;
  g.root = MakeNode(base, CellOwn, PositionKey, HomeSlotOf(PositionIndex, PositionKey));
  g.a = MakeNode(base, CellOther, 2, 2);
  g.b = MakeNode(base, CellOther, 3, 3);
  ParentCount = 0;
  MakeEdge(base, g.root, g.a, 13 * 17 + 2, true);
  MakeEdge(base, g.root, g.b, 13 * 17 + 3, true);
  std::uint32_t tail = g.b;
  for (std::uint32_t i = 3; i < nodes; ++i) {
    const std::uint32_t next =
        MakeNode(base, CellOwn, 1000 + i, i * (TransHomeSlots / NodePoolSize));
    MakeEdge(base, tail, next, 1, true);
    tail = next;
  }
  return g;
}

TEST(ThinkLimits, KeptGraphFillingThePoolRunsNoIteration) {
  const std::uint16_t base = HandBuiltGraphPosition();
  const auto [root, a, b] = KeptChainGraph(base, NodeCap);
  NodePool[root].CandidateCount = 5;
  NodePool[root].ProofNumber = 3;  // undecided
  NodePool[a].ProofNumber = 9;
  NodePool[b].ProofNumber = 0x40000002;  // the larger: the move
  RootNode = root;
  EXPECT_EQ(CellOf(Think()), 13 * 17 + 3);
  EXPECT_EQ(SearchNodeCount, NodeCap);
  EXPECT_EQ(NodePool[root].Expanded, 2);
}

// A kept graph of exactly the reference build's cap: the reference build
// stops before its first iteration, the tournament build searches on from
// the root's untried candidates (the kept children look hopeless).
constexpr std::uint32_t ReferenceCap = (1u << 20) - 1;

// A kept graph of exactly the reference build's cap whose root has untried
// candidates and hopeless kept children; set as RootNode.
SearchNode& ReferenceCapGraph() {
  const std::uint16_t base = HandBuiltGraphPosition();
  const auto [root, a, b] = KeptChainGraph(base, ReferenceCap);
  SearchNode& r = NodePool[root];
  const std::uint16_t untried[] = {13 * 17 + 4, 12 * 17 + 5, 11 * 17 + 6, 4 * 17 + 12};
  for (std::uint16_t cell : untried) r.Candidates[++r.CandidateCount] = cell;
  r.ThreatCount = r.CandidateCount;
  r.BestIndex = 3;
  r.ProofNumber = 1;
  r.DisproofNumber = 6;
  NodePool[a].DisproofNumber = NodePool[b].DisproofNumber = QuietFlag | 1000;
  RootNode = root;
  return r;
}

TEST(ThinkLimits, TheReferenceCapStopsOnlyTheReferenceBuild) {
  constexpr std::uint32_t Beyond = 300;
  SearchNode& r = ReferenceCapGraph();
  SearchLimits limits;
  limits.nodeLimit = ReferenceCap + Beyond;
  const MovePair move = Think(limits);
  EXPECT_TRUE(IsInsideCell(move.column, move.row));
  if (TournamentBuild) {
    EXPECT_EQ(SearchNodeCount, ReferenceCap + Beyond);
    EXPECT_EQ(r.Expanded, r.CandidateCount) << "every untried root move was searched";
  } else {
    EXPECT_EQ(SearchNodeCount, ReferenceCap);
    EXPECT_EQ(r.Expanded, 2);
  }
}

// A kept graph whose edges take every parent link but one or none: the
// search makes one more edge, or none, and never writes past the store.
TEST(ThinkLimits, SearchEndsWhenTheParentLinksRunOut) {
  for (std::uint32_t spare : {0u, 1u}) {
    const std::uint16_t base = HandBuiltGraphPosition();
    // R -> A, R -> n1; n(i) -> n(i+1) and n(i) -> n(i+2): 2m - 1 edges.
    constexpr std::uint32_t m = (ParentLinkCapacity + 1) / 2;
    const std::uint32_t root =
        MakeNode(base, CellOwn, PositionKey, HomeSlotOf(PositionIndex, PositionKey));
    const std::uint32_t a = MakeNode(base, CellOther, 2, 2);
    std::vector<std::uint32_t> chain(m + 1);
    for (std::uint32_t i = 1; i <= m; ++i)
      chain[i] = MakeNode(base, i % 2 ? CellOther : CellOwn, 10 + i, 10 + i);
    ParentCount = 0;
    MakeEdge(base, root, a, 13 * 17 + 2, true);
    MakeEdge(base, root, chain[1], 13 * 17 + 3, true);
    for (std::uint32_t i = 1; i < m; ++i) {
      MakeEdge(base, chain[i], chain[i + 1], 1, true);
      if (i + 2 <= m && !(spare == 1 && i == 1)) MakeEdge(base, chain[i], chain[i + 2], 2, false);
    }
    ASSERT_EQ(ParentCount, ParentLinkCapacity - spare);
    SearchNode& r = NodePool[root];
    r.CandidateCount = 3;
    r.Candidates[3] = 13 * 17 + 4;  // not tried yet
    r.BestIndex = 3;
    r.ProofNumber = 1;
    r.DisproofNumber = 5;
    NodePool[a].ProofNumber = 4;
    RootNode = root;
    const MovePair move = Think();
    EXPECT_EQ(ParentCount, ParentLinkCapacity) << spare;
    EXPECT_EQ(SearchNodeCount, m + 2 + spare) << spare;
    EXPECT_EQ(r.Expanded, 2 + spare) << spare;
    EXPECT_TRUE(IsInsideCell(move.column, move.row));
  }
}

// The limit on new nodes. A fresh search counts its root and stops at
// exactly the limit, across the check schedule's counts, where the same
// search with the same node limit stops; iterations that link a position
// from the table make no node and do not count.
TEST(ThinkNewNodes, AFreshSearchStopsAtExactlyTheLimit) {
  for (std::uint32_t limit : {1u, 2u, 37u, 200u, 2249u, 3000u}) {
    SCOPED_TRACE(limit);
    NewGame(15);
    PlaceStones(MiddleGame);
    const MovePair byNodeLimit = Think(NodeLimit(limit));
    EXPECT_EQ(Think(NewNodeLimit(limit)), byNodeLimit);
    EXPECT_EQ(SearchNodeCount, limit);
    EXPECT_EQ(SearchKeptNodes, 0u);
    EXPECT_FALSE(SearchStopped);
    EXPECT_EQ(Reachable(0).size(), limit) << "every node initialised is in the graph";
    if (limit == 3000) {
      EXPECT_GT(ParentCount, limit - 1) << "linking iterations ran too";
    }
  }
}

// The walk's nodes do not count: the search initialises the limit's nodes
// on top of them.
TEST(ThinkNewNodes, AKeptGraphDoesNotCount) {
  const std::uint32_t walk = FollowTheLargestReply();
  const std::uint32_t kept = RootNode;
  Think(NewNodeLimit(700));
  EXPECT_EQ(RootNode, kept);
  EXPECT_EQ(SearchKeptNodes, walk);
  EXPECT_EQ(SearchNodeCount, walk + 700);
  EXPECT_EQ(Reachable(kept).size(), walk + 700u);
  EXPECT_FALSE(SearchStopped);
  EXPECT_EQ(CheckGraph(kept, true), "");
}

// Whichever limit comes first ends the search: the time budget (the clock
// is up at its first reading after the start, by 200 nodes), the limit on
// new nodes, or the node limit.
TEST(ThinkNewNodes, TheFirstLimitReachedEndsTheSearch) {
  constexpr std::uint64_t Never = ~0ull;
  const struct {
    const char* name;
    std::uint64_t timeUpAfter;
    std::uint32_t newNodes, nodeLimit;
    bool timeEnds;
    std::uint32_t nodes;  // when time does not end it
  } cases[] = {
      {"time first", 1, 5000, NodeCap, true, 0},
      {"new nodes first", 1, 100, NodeCap, false, 100},
      {"new nodes before the node limit", Never, 400, 500, false, 400},
      {"the node limit first", Never, 500, 400, false, 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewGame(15);
    PlaceStones(MiddleGame);
    SearchLimits limits = StartRecordingClock(c.timeUpAfter, c.nodeLimit);
    limits.newNodeLimit = c.newNodes;
    Think(limits);
    EXPECT_EQ(SearchStopped, c.timeEnds);
    if (c.timeEnds) {
      ASSERT_EQ(ClockReadings.size(), 2u);
      EXPECT_EQ(SearchNodeCount, ClockReadings[1]);
      EXPECT_LT(SearchNodeCount, c.newNodes);
    } else {
      EXPECT_EQ(SearchNodeCount, c.nodes);
    }
  }
}

// The pool cap applies to the kept and the new nodes together: the
// reference build's pool is full with the kept graph, the tournament build
// searches on until the new nodes reach the limit.
TEST(ThinkNewNodes, ThePoolCapStillApplies) {
  constexpr std::uint32_t NewNodes = 200;
  SearchNode& r = ReferenceCapGraph();
  Think(NewNodeLimit(NewNodes));
  EXPECT_EQ(SearchKeptNodes, ReferenceCap);
  EXPECT_EQ(SearchNodeCount, TournamentBuild ? ReferenceCap + NewNodes : ReferenceCap);
  EXPECT_EQ(r.Expanded > 2, TournamentBuild);
}

}  // namespace
}  // namespace tarvik
