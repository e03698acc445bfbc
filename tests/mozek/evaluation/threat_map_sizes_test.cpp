// The threat map's contract on every board size a manager may send, 5 to 20.
// The refresh has size-dependent paths: the flag bit masks (a range of 16 or
// more flags is read in two blocks), the spans of long lines, the number of
// diagonals long enough for five, and the tails of the loops that compare
// the board eight or sixteen cells at a time. Each size plays a random game
// (runs of stones included, so that fours, fives and overlines come up) and
// then puts a stone on every cell in turn, so that every row, column and
// diagonal, the last ones included, is refreshed after a change of each of
// its cells.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "dyno/pattern_classes.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "support/cells.h"
#include "tests/support/threat_map_recount.h"

namespace tarvik {
namespace {

using test_support::CellAt;
using test_support::ThreatMapMatchesBoard;

// What the refreshes of one game met: the contract is only as strong as
// the shapes it was compared on.
struct Seen {
  int refreshes = 0;
  int lifts = 0;
  bool five = false;  // a cell where a stone would complete five
};

// The refresh, then every part of the contract: the map equals a recount,
// the snapshot equals the board, and every flag a refresh reads is clear.
::testing::AssertionResult RefreshKeepsTheContract(Seen& seen) {
  RefreshEvaluation();
  ++seen.refreshes;
  int lifts = 0;
  ::testing::AssertionResult matches = ThreatMapMatchesBoard(&lifts);
  if (!matches) return matches;
  seen.lifts += lifts;
  if (std::memcmp(BoardSnapshotStorage, BoardStorage, BoardStorageSize) != 0) {
    return ::testing::AssertionFailure() << "the snapshot differs from the board";
  }
  const int n = BoardSize();
  for (int k = 1; k <= n; ++k) {
    if (RowDirty[k] != 0) return ::testing::AssertionFailure() << "row flag " << k << " set";
    if (ColumnDirty[k] != 0) return ::testing::AssertionFailure() << "column flag " << k << " set";
  }
  for (int c = 6; c <= 2 * n - 4; ++c) {
    if (AntiDiagonalDirty[c] != 0) {
      return ::testing::AssertionFailure() << "anti-diagonal flag " << c << " set";
    }
    if (DiagonalDirty[c] != 0)
      return ::testing::AssertionFailure() << "diagonal flag " << c << " set";
  }
  for (int i = BoardWidth + 1; i <= LastCell; ++i) {
    seen.five |= CellScore1[i] >= Five || CellScore2[i] >= Five;
  }
  return ::testing::AssertionSuccess();
}

class RandomBoard {
 public:
  explicit RandomBoard(unsigned seed) : rng_(seed) {}

  unsigned Draw(unsigned range) { return static_cast<unsigned>(rng_() % range); }
  std::uint8_t Colour() { return static_cast<std::uint8_t>(1 + Draw(2)); }

  static int Cells() { return BoardSize() * BoardSize(); }

  void PlaceAnywhere() {
    const int n = BoardSize();
    int column, row;
    do {
      column = 1 + static_cast<int>(Draw(static_cast<unsigned>(n)));
      row = 1 + static_cast<int>(Draw(static_cast<unsigned>(n)));
    } while (Board[CellAt(column, row)] != CellEmpty);
    Place(column, row, Colour());
  }

  // Up to six stones of one colour on consecutive empty cells of a line,
  // from a random cell in a random direction: fours, fives and overlines.
  void PlaceRun() {
    static constexpr int ColumnStep[4] = {1, 0, 1, 1}, RowStep[4] = {0, 1, 1, -1};
    const int n = BoardSize(), d = static_cast<int>(Draw(4));
    int column = 1 + static_cast<int>(Draw(static_cast<unsigned>(n)));
    int row = 1 + static_cast<int>(Draw(static_cast<unsigned>(n)));
    const std::uint8_t colour = Colour();
    for (int k = 2 + static_cast<int>(Draw(5)); k > 0 && IsInsideCell(column, row); --k) {
      if (Board[CellAt(column, row)] == CellEmpty) Place(column, row, colour);
      column += ColumnStep[d];
      row += RowStep[d];
    }
  }

  // One change: mostly a stone placed while the board is less than about
  // half full, mostly the last stone taken back once it is fuller.
  void Change() {
    const bool crowded = 2 * MoveCount >= Cells();
    if (MoveCount == 0 || (!crowded && Draw(3) != 0) || (crowded && Draw(4) == 0)) {
      if (MoveCount < Cells()) PlaceAnywhere();
    } else {
      TakeBack();
    }
  }

  // The changes before one refresh.
  void Round() {
    switch (Draw(6)) {
      case 0:
      case 1:
        Change();
        break;
      case 2:  // several changes at once
        for (int k = 2 + static_cast<int>(Draw(4)); k > 0; --k) Change();
        break;
      case 3:
        if (2 * MoveCount < Cells()) PlaceRun();
        break;
      case 4:  // a change undone before the refresh
        if (MoveCount < Cells()) {
          PlaceAnywhere();
          TakeBack();
        }
        break;
      default:  // several stones off at once
        for (int k = 1 + static_cast<int>(Draw(6)); k > 0 && MoveCount > 0; --k) TakeBack();
        break;
    }
  }

 private:
  static void Place(int column, int row, std::uint8_t colour) {
    PlaceStone(static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(row), colour);
  }

  std::mt19937 rng_;
};

class ThreatMapOnEverySize : public ::testing::TestWithParam<int> {};

TEST_P(ThreatMapOnEverySize, HoldsAfterEveryRefresh) {
  const int size = GetParam();
  InitHashKeys();
  RandomBoard random(static_cast<unsigned>(size) * 7919u);
  Seen seen;

  // A game on another size first, so that this one starts where that one
  // left scores, flags and snapshot behind.
  const int before = MinBoardSize + (size - MinBoardSize + 7) % (MaxBoardSize - MinBoardSize + 1);
  ASSERT_TRUE(StartGame(static_cast<std::uint16_t>(before + 2)));
  for (int round = 0; round < 20; ++round) {
    random.Round();
    ASSERT_TRUE(RefreshKeepsTheContract(seen)) << "size " << before << ", round " << round;
  }

  ASSERT_TRUE(StartGame(static_cast<std::uint16_t>(size + 2)));
  ASSERT_TRUE(RefreshKeepsTheContract(seen)) << "the new game's empty board";
  for (int round = 0; round < 250; ++round) {
    random.Round();
    ASSERT_TRUE(RefreshKeepsTheContract(seen)) << "round " << round << ", stones " << MoveCount;
  }

  // A stone on every empty cell in turn, on the board the game left: each
  // is taken back before the next goes on, so most refreshes see two
  // changes, one of them often on the line of the other.
  const int stones = MoveCount;
  for (int row = 1; row <= size; ++row) {
    for (int column = 1; column <= size; ++column) {
      if (Board[CellAt(column, row)] != CellEmpty) continue;
      if (MoveCount > stones) TakeBack();
      PlaceStone(static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(row),
                 random.Colour());
      ASSERT_TRUE(RefreshKeepsTheContract(seen)) << "stone on " << column << "," << row;
    }
  }
  // The sweep once more on the emptied board, where every line is open.
  while (MoveCount > 0) TakeBack();
  for (int row = 1; row <= size; ++row) {
    for (int column = 1; column <= size; ++column) {
      if (MoveCount > 0) TakeBack();
      PlaceStone(static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(row),
                 random.Colour());
      ASSERT_TRUE(RefreshKeepsTheContract(seen)) << "lone stone on " << column << "," << row;
    }
  }

  EXPECT_GT(seen.lifts, 0) << "no lift met in " << seen.refreshes << " refreshes";
  EXPECT_TRUE(seen.five) << "no five met in " << seen.refreshes << " refreshes";
}

INSTANTIATE_TEST_SUITE_P(Size, ThreatMapOnEverySize,
                         ::testing::Range(MinBoardSize, MaxBoardSize + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "x" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace tarvik
