/*
 * Checks that FindPositionFault accepts positions made by the game operations and describes the
 * first disagreement in a corrupted one. The fixture builds a known four-stone game; tests then
 * write straight to the globals behind it (Board, MoveList, MoveCount, the hashes, the geometry)
 * and compare the text returned. Because those globals outlive a test, the position is set up
 * again after the damage.
 */
#include "mozek/position/position_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "support/cells.h"

namespace tarvik {
namespace {

using test_support::CellAt;

constexpr int W = 17;  // board size 15

// A 15 by 15 game with four stones, the last one taken back and put again.
class PositionCheck : public testing::Test {
 protected:
  // MoveList holds 144, 18, 270 and 128 in entries 1 to 4 afterwards, each row * 17 + column. The
  // expected texts below name these cells and entries, so changing a stone or the order changes
  // them.
  void SetUp() override {
    InitHashKeys();
    StartGame(W);
    PlaceStone(8, 8, CellOther);
    PlaceStone(1, 1, CellOwn);
    PlaceStone(15, 15, CellOther);
    PlaceStone(9, 7, CellOwn);
    TakeBack();
    PlaceStone(9, 7, CellOwn);
  }
};

TEST_F(PositionCheck, AcceptsPositionsMadeByTheGameOperations) {
  EXPECT_EQ(FindPositionFault(), std::nullopt);

  // A smaller board after a full larger one: what the larger board left
  // beyond the new margins is not part of the position.
  StartGame(22);
  for (std::uint16_t row = 1; row <= 20; ++row) {
    for (std::uint16_t column = 1; column <= 20; ++column) {
      PlaceStone(column, row, static_cast<std::uint8_t>(1 + (column + row) % 2));
    }
  }
  EXPECT_EQ(MoveCount, 400);
  EXPECT_EQ(FindPositionFault(), std::nullopt);
  StartGame(7);
  PlaceStone(5, 5, CellOwn);
  EXPECT_EQ(FindPositionFault(), std::nullopt);
  // 20 * 22 + 20 = 460, while the margins of width 7 end at 7 * 7 + 4 * 7 + 3 = 80, so the check
  // must not look this far.
  EXPECT_EQ(Board[460], CellOwn);  // the stone on (20, 20), left over and never read
  while (MoveCount > 0) TakeBack();
  EXPECT_EQ(FindPositionFault(), std::nullopt);
}

struct FaultCase {
  const char* name;
  std::function<void()> corrupt;
  const char* fault;  // the description found, or nullptr when consistent
};

TEST_F(PositionCheck, NamesTheFirstDisagreement) {
  // Many cases break several rules at once, so the texts also fix the order of the checks. Copying
  // MoveList[1] over MoveList[3] leaves the stone on 270 unlisted as well, yet the duplicate is
  // reported: the list is judged before the board is searched for unlisted stones. A stone changed
  // to the other code still agrees with the list, and only the hashes reveal it.
  const FaultCase cases[] = {
      {"stone not listed", [] { Board[CellAt(3, 3)] = CellOther; },
       "inside cell 54 holds code 2 but is not in MoveList"},
      {"listed stone gone", [] { Board[CellAt(1, 1)] = CellEmpty; },
       "MoveList[2] = 18 holds code 0"},
      {"listed cell holds the border code", [] { Board[CellAt(1, 1)] = CellBorder; },
       "MoveList[2] = 18 holds code 3"},
      {"cell listed twice", [] { MoveList[3] = MoveList[1]; },
       "MoveList[3] = 144 is also MoveList[1]"},
      {"entry on the ring", [] { MoveList[4] = CellAt(0, 7); },
       "MoveList[4] = 119 is not an inside cell"},
      {"entry beyond the ring", [] { MoveList[4] = W * W + 3; },
       "MoveList[4] = 292 is not an inside cell"},
      {"count one short", [] { --MoveCount; },
       "inside cell 128 holds code 1 but is not in MoveList"},
      {"count one over", [] { MoveList[++MoveCount] = CellAt(2, 2); },
       "MoveList[5] = 36 holds code 0"},
      {"count beyond the board", [] { MoveCount = 226; }, "MoveCount is 226 on a board of 225"},
      {"ring corner", [] { Board[0] = CellEmpty; }, "border cell 0 holds code 0"},
      {"ring right edge", [] { Board[CellAt(16, 2)] = CellOwn; }, "border cell 50 holds code 1"},
      {"ring last index", [] { Board[W * W - 1] = CellEmpty; }, "border cell 288 holds code 0"},
      {"first margin index", [] { Board[-(4 * W + 3)] = CellBorder; },
       "margin index -71 holds code 3"},
      {"last margin index", [] { Board[W * W + 4 * W + 3] = CellOther; },
       "margin index 360 holds code 2"},
      {"beyond the margins", [] { Board[-(4 * W + 4)] = CellBorder, Board[W * W + 4 * W + 4] = 7; },
       nullptr},
      {"stone of the other code", [] { Board[CellAt(1, 1)] = CellOther; }, "PositionIndex is "},
      {"index bit", [] { PositionIndex ^= 1; }, "PositionIndex is "},
      {"key bit", [] { PositionKey ^= std::uint64_t{1} << 63; }, "PositionKey is "},
      {"width too large", [] { BoardWidth = 23; }, "BoardWidth is 23"},
      {"width too small", [] { BoardWidth = 6; }, "BoardWidth is 6"},
      {"last cell", [] { LastCell = 271; }, "LastCell is 271 for width 17"},
      {"direction step", [] { DirectionStep[3] = 17; }, "DirectionStep[3] is 17 for width 17"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the previous case's damage, BoardWidth and DirectionStep included, so that each case
    // starts from the same consistent position.
    SetUp();
    c.corrupt();
    const auto fault = FindPositionFault();
    if (c.fault == nullptr) {
      EXPECT_EQ(fault, std::nullopt);
    } else {
      ASSERT_TRUE(fault.has_value());
      // Only the start of the description is compared, so a case such as "PositionIndex is " need
      // not spell out the hash values.
      EXPECT_EQ(fault->substr(0, std::strlen(c.fault)), c.fault);
    }
  }
  SetUp();
}

TEST_F(PositionCheck, BeforeTheFirstStartNothingIsWritten) {
  // The board as a fresh process has it.
  std::memset(BoardStorage, 0, sizeof BoardStorage);
  // Width 0 stands for no game started. The fixture has already played four stones, so the count
  // and hashes must be cleared along with the board.
  BoardWidth = 0;
  MoveCount = 0;
  ClearPositionKeys();
  EXPECT_EQ(FindPositionFault(), std::nullopt);

  Board[5] = CellOwn;
  EXPECT_EQ(FindPositionFault(), "no board yet, but index 5 holds code 1");
  // Each fault is taken back before the next is made; otherwise the earlier one could be reported
  // again and hide it.
  Board[5] = CellEmpty;
  MoveCount = 1;
  EXPECT_EQ(FindPositionFault(), "no board yet, but MoveCount is 1");
  MoveCount = 0;
  PositionKey = 2;
  EXPECT_EQ(FindPositionFault(), "no board yet, but the hash values are not 0");
  // Leaves a started game behind instead of width 0, since the globals are shared with whatever
  // test runs next in this process.
  SetUp();
}

}  // namespace
}  // namespace tarvik
