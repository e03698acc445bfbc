// The fuzz target's checks in the normal test suite: every seed session and
// every saved input of a fault once found replays clean, and the checks
// themselves catch what they are meant to catch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/command_loop_harness.h"
#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "support/cells.h"

namespace tarvik::fuzzing {
namespace {

// Three steps up from this source file lead from tests/fuzz past tests to the directory holding
// both, so moving the file to another depth breaks the path.
const std::filesystem::path FuzzDirectory =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "fuzz";

// A missing directory gives an empty list rather than an exception, so a caller that needs files
// must check the count itself. The order is whatever the directory iterator yields.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> files;
  if (!std::filesystem::is_directory(directory)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (entry.is_regular_file() && entry.path().filename() != ".gitkeep") {
      files.push_back(entry.path());
    }
  }
  return files;
}

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CommandLoopFuzzInputs : public testing::Test {
 protected:
  // A derived fixture that overrides this must call it before it places stones, as ReplyCheck
  // does.
  void SetUp() override { InitHashKeys(); }
  void TearDown() override { ReturnToProcessStart(); }
};

TEST_F(CommandLoopFuzzInputs, SeedsAndSavedInputsReplayClean) {
  const auto seeds = FilesIn(FuzzDirectory / "corpus");
  ASSERT_GE(seeds.size(), 5u) << "seed corpus missing at " << FuzzDirectory;
  // No minimum is asserted here, unlike for the seeds: an empty or absent regressions directory is
  // a valid state.
  auto inputs = FilesIn(FuzzDirectory / "regressions");
  inputs.insert(inputs.end(), seeds.begin(), seeds.end());
  for (const auto& file : inputs) {
    SCOPED_TRACE(file.string());
    EXPECT_EQ(RunCheckedSession(Contents(file)), std::nullopt);
  }
}

// Each reply goes to its own sink, so a fault recorded for one case cannot leak into the next. The
// NUL case passes its length, 6, because a plain C string would end at the NUL, and its literal is
// split so that the 6 does not become part of the octal escape.
TEST_F(CommandLoopFuzzInputs, OnlyLinesOfAtMost90CharactersEndedByCrLfPass) {
  const struct {
    std::string reply;
    bool passes;
  } cases[] = {
      {"OK\r\n", true},
      {"\r\n", true},
      {std::string(90, 'A') + "\r\n", true},
      {std::string(91, 'A') + "\r\n", false},
      {"OK\n", false},
      {"OK\r", false},
      {"OK", false},
      {"O\rK\r\n", false},
      {"OK\r\n\r\n", false},
      {"OK\r\nUNKNOWN\r\n", false},
      {std::string("5,\0"
                   "6\r\n",
                   6),
       true},  // a NUL byte is not a line break
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    CheckingSink sink;
    sink.WriteReply(c.reply);
    EXPECT_EQ(!sink.fault.has_value(), c.passes);
  }
}

// A 15 by 15 game with two stones; the reply check compares against it.
class ReplyCheck : public CommandLoopFuzzInputs {
 protected:
  // The snapshot is taken after both stones are down, so each test's later placements and
  // take-backs count as changes against a position of two stones.
  void SetUp() override {
    CommandLoopFuzzInputs::SetUp();
    StartGame(17);
    PlaceStone(8, 8, CellOther);
    PlaceStone(9, 9, CellOwn);
    before.Take();
  }

  // Judges the reply against the board as it stands at the call, so a test sets up the stones
  // first and then asks.
  std::optional<std::string> Check(const std::string& reply) {
    CheckingSink sink;
    sink.WriteReply(reply);
    return FaultOfReply(sink, LoopStatus::Running, before);
  }

  PositionBefore before;
};

TEST_F(ReplyCheck, RepliesThatChangeNothing) {
  for (const char* reply : {"UNKNOWN\r\n", "ERROR The cell is already occupied\r\n"}) {
    SCOPED_TRACE(reply);
    EXPECT_EQ(Check(reply), std::nullopt);
    // The same reply becomes a fault once an extra stone stays on the board; taking it back
    // restores the snapshot position for the next reply.
    PlaceStone(1, 1, CellOther);
    EXPECT_NE(Check(reply), std::nullopt);
    TakeBack();
  }
  // A sink that was never written to stands for a command without a reply, which is accepted only
  // while the position is unchanged.
  CheckingSink silent;
  EXPECT_EQ(FaultOfReply(silent, LoopStatus::Running, before), std::nullopt);
  TakeBack();
  EXPECT_NE(FaultOfReply(silent, LoopStatus::Running, before), std::nullopt);
}

// Replies count from 0 and cells from 1, column first: the stone at (5, 4) is named "4,3". On this
// board the largest coordinate in a reply is 14, so "4,15" is outside.
TEST_F(ReplyCheck, AMoveReplyNamesTheEngineStonePlacedLast) {
  PlaceStone(3, 2, CellOther);
  PlaceStone(5, 4, CellOwn);
  EXPECT_EQ(Check("4,3\r\n"), std::nullopt);
  EXPECT_NE(Check("3,4\r\n"), std::nullopt);
  EXPECT_NE(Check("2,1\r\n"), std::nullopt);   // the opponent's stone
  EXPECT_NE(Check("4,3,\r\n"), std::nullopt);  // not a move: must be a PLAY echo
  EXPECT_NE(Check("4,15\r\n"), std::nullopt);  // outside the board
}

TEST_F(ReplyCheck, OkFollowsATakeBackOrAnEmptyBoard) {
  EXPECT_NE(Check("OK\r\n"), std::nullopt);
  // One stone fewer than the snapshot is a take-back; the second TakeBack empties the board, which
  // is the other accepted case.
  TakeBack();
  EXPECT_EQ(Check("OK\r\n"), std::nullopt);
  TakeBack();
  EXPECT_EQ(Check("OK\r\n"), std::nullopt);  // START or RESTART
}

TEST_F(ReplyCheck, StonesStayOnlyWhenTheEngineCannotAnswer) {
  PlaceStone(1, 1, CellOther);
  EXPECT_EQ(Check("ERROR The search gave no legal move\r\n"), std::nullopt);
  EXPECT_EQ(Check("ERROR The board is full\r\n"), std::nullopt);
  EXPECT_NE(Check("ERROR The cell is outside the board\r\n"), std::nullopt);
  // Any other reply after one engine stone is a PLAY echo.
  TakeBack();
  // With an engine stone added instead of an opponent's, even "UNKNOWN" is accepted, as it may be
  // echoed text. A second engine stone rules the echo out.
  PlaceStone(1, 1, CellOwn);
  EXPECT_EQ(Check("1X,$0\r\n"), std::nullopt);
  EXPECT_EQ(Check("UNKNOWN\r\n"), std::nullopt);
  PlaceStone(2, 1, CellOwn);
  EXPECT_NE(Check("1X,$0\r\n"), std::nullopt);
}

TEST_F(CommandLoopFuzzInputs, TheStandInSearchSometimesAnswersAnIllegalCell) {
  ReturnToProcessStart();
  StartGame(17);
  int legal = 0;
  int illegal = 0;
  for (std::uint16_t row = 1; row <= 15; ++row) {
    for (std::uint16_t column = 1; column <= 15; ++column) {
      PlaceStone(column, row, CellOther);
      const MovePair move = StandInCell();
      // The inside test must come first, because an illegal answer may not be usable as a board
      // index.
      const bool empty = IsInsideCell(move.column, move.row) &&
                         Board[test_support::CellAt(move.column, move.row)] == CellEmpty;
      ++(empty ? legal : illegal);
      TakeBack();
    }
  }
  EXPECT_EQ(ChooserFault, std::nullopt);
  // Integer division makes the bounds 14 and 112, so at least 15 illegal and 113 legal answers are
  // required out of 225.
  EXPECT_GT(illegal, 225 / 16);
  EXPECT_GT(legal, 225 / 2);
}

}  // namespace
}  // namespace tarvik::fuzzing
