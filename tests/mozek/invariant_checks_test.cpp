// The invariant checks of the engine's floors (bcrt/checks.h): each one,
// broken on purpose, stops the process with a message naming it, instead of
// a write out of bounds, a crash far from the cause or a stall.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>

#include "mozek/candidates/threat_filter.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "mozek/position/stones.h"
#include "mozek/search/capacity.h"
#include "mozek/search/node_store.h"
#include "mozek/search/transposition.h"
#include "support/cells.h"

namespace tarvik {
namespace {

using test_support::CellAt;

// A 15 by 15 game with a few stones and a refreshed map.
void SmallGame() {
  InitHashKeys();
  StartGame(17);
  PlaceStone(8, 8, CellOwn);
  PlaceStone(9, 8, CellOther);
  RefreshEvaluation();
}

struct BrokenInvariant {
  const char* invariant;  // the message names it
  std::function<void()> breakIt;
};

const BrokenInvariant BrokenInvariants[] = {
    {"border cells never change",
     [] {
       SmallGame();
       Board[CellAt(0, 5)] = CellEmpty;  // the border ring left of row 5
       RefreshEvaluation();
     }},
    {"a threat filter list holds at most CandidateLimit entries",
     [] {
       SmallGame();
       std::uint16_t list[CandidateCapacity + 1] = {};
       for (int i = 1; i <= CandidateLimit + 1; ++i)
         list[i] = static_cast<std::uint16_t>(CellAt(i % 15 + 1, 2));
       ThreatFilter(list, CandidateLimit + 1, CellScore1, CellScore2, 0);
     }},
    {"PackedCells entries run from 1 to Entries",
     [] {
       PackedCells cells{};
       static_cast<void>(cells.Get(0));
     }},
    {"PackedCells entries run from 1 to Entries",
     [] {
       PackedCells cells{};
       cells.Set(PackedCells::Entries + 1, 42);
     }},
    {"a candidate list fits the Entries of PackedCells",
     [] {
       std::uint16_t list[CandidateCapacity + 1] = {};
       PackedCells cells{};
       cells.Assign(list, PackedCells::Entries + 1);
     }},
    {"a lookup starts at a home slot",
     [] {
       SmallGame();
       ClearSearchGraph();
       LookupPosition(TransHomeSlots, 0x1234, 128);
     }},
    {"the search stops before the parent links run out",
     [] {
       SmallGame();
       ClearSearchGraph();
       ParentCount = ParentLinkCapacity;
       AddParentLink(1, 0, true);
     }},
    {"the pool holds a node the search may take",
     [] {
       SmallGame();
       ClearSearchGraph();
       std::memset(NodeStamp, 0xFF, NodePoolSize * sizeof *NodeStamp);  // every node protected
       AllocateNode(5);
     }},
    {"no more stones are taken off than are on the board",
     [] {
       SmallGame();
       TakeBack();
       TakeBack();
       TakeBack();
     }},
    {"MoveList has room for every stone",
     [] {
       SmallGame();
       MoveCount = MoveListCapacity;
       PutStoneOnCell(static_cast<std::uint16_t>(CellAt(1, 1)), CellOwn);
     }},
    {"a stone has code 1 or 2 and stands on an inside cell",
     [] {
       SmallGame();
       ToggleStoneKeys(CellEmpty, CellAt(3, 3));
     }},
};

TEST(InvariantChecks, EachBrokenInvariantStopsTheProcessByName) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const BrokenInvariant& broken : BrokenInvariants) {
    EXPECT_DEATH(broken.breakIt(), std::string("invariant broken: ") + broken.invariant)
        << broken.invariant;
  }
}

// The same states, kept, are what the engine works in every move.
TEST(InvariantChecks, TheStatesNextToTheBrokenOnesPass) {
  SmallGame();
  PackedCells cells{};
  cells.Set(PackedCells::Entries, 42);
  EXPECT_EQ(cells.Get(PackedCells::Entries), 42);
  std::uint16_t list[CandidateCapacity + 1] = {};
  cells.Assign(list, PackedCells::Entries);
  ClearSearchGraph();
  EXPECT_TRUE(IsNoNode(LookupPosition(TransHomeSlots - 1, 0x1234, 128).node));
  TakeBack();
  TakeBack();
  EXPECT_EQ(MoveCount, 0);
  RefreshEvaluation();
}

}  // namespace
}  // namespace tarvik
