#include "mozek/evaluation/threat_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <random>
#include <utility>

#include "dyno/pattern_classes.h"
#include "dyno/pattern_tables.h"
#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "support/cells.h"
#include "tests/support/threat_map_recount.h"

namespace tarvik {
namespace {

using test_support::CellAt;
using test_support::RecountWindowCode;
using test_support::ThreatMapMatchesBoard;

bool SnapshotEqualsBoard() {
  return std::memcmp(BoardSnapshotStorage, BoardStorage, BoardStorageSize) == 0;
}

// Flags of every line a refresh reads (rows, columns, diagonals of five or
// more cells) are clear.
::testing::AssertionResult EvaluatedFlagsClear() {
  const int n = BoardSize();
  for (int k = 1; k <= n; ++k) {
    if (RowDirty[k] != 0) return ::testing::AssertionFailure() << "row " << k;
    if (ColumnDirty[k] != 0) return ::testing::AssertionFailure() << "column " << k;
  }
  for (int c = 6; c <= 2 * n - 4; ++c) {
    if (AntiDiagonalDirty[c] != 0) return ::testing::AssertionFailure() << "anti-diagonal " << c;
    if (DiagonalDirty[c] != 0) return ::testing::AssertionFailure() << "diagonal " << c;
  }
  return ::testing::AssertionSuccess();
}

bool ScoresClear() {
  for (int i = BoardWidth + 1; i <= LastCell; ++i) {
    if (CellScore1[i] != 0 || CellScore2[i] != 0) return false;
  }
  return true;
}

// Random games of placing and taking back stones, with one or several
// changes between two refreshes, and changes undone before the refresh. The
// cases run in this order so that every game starts after a game on another
// size that left scores behind.
struct RandomCase {
  int size;
  unsigned seed;
  int rounds;
};

constexpr RandomCase RandomCases[] = {
    {20, 11, 400}, {5, 23, 300}, {15, 37, 400}, {20, 41, 300}, {15, 53, 300},
};

void PlaceRandomStone(std::mt19937& rng) {
  const int n = BoardSize();
  std::uint16_t column, row;
  do {
    column = static_cast<std::uint16_t>(1 + rng() % n);
    row = static_cast<std::uint16_t>(1 + rng() % n);
  } while (Board[CellAt(column, row)] != CellEmpty);
  PlaceStone(column, row, static_cast<std::uint8_t>(1 + rng() % 2));
}

// One random change: a stone placed or the last one taken back, keeping the
// board between empty and about half full.
void RandomChange(std::mt19937& rng) {
  const int cells = BoardSize() * BoardSize();
  const bool crowded = 2 * MoveCount >= cells;
  const bool place = MoveCount == 0 || (!crowded && rng() % 3 != 0) || (crowded && rng() % 4 == 0);
  if (place && MoveCount < cells) {
    PlaceRandomStone(rng);
  } else {
    TakeBack();
  }
}

TEST(ThreatMapContract, HoldsAfterEveryRefreshOfRandomGames) {
  InitHashKeys();
  int lifts_seen = 0;
  bool scores_seen = false;
  for (const RandomCase& game : RandomCases) {
    SCOPED_TRACE(::testing::Message() << "size " << game.size << ", seed " << game.seed);
    ASSERT_TRUE(StartGame(static_cast<std::uint16_t>(game.size + 2)));
    ASSERT_TRUE(ScoresClear()) << "a new game starts with an empty map";
    ASSERT_TRUE(SnapshotEqualsBoard());
    std::mt19937 rng(game.seed);
    for (int round = 0; round <= game.rounds; ++round) {
      SCOPED_TRACE(::testing::Message() << "round " << round << ", stones " << MoveCount);
      if (round > 0) {
        switch (rng() % 4) {
          case 0:
          case 1:
            RandomChange(rng);
            break;
          case 2:  // several changes before one refresh
            for (int k = 2 + static_cast<int>(rng() % 4); k > 0; --k) RandomChange(rng);
            break;
          default:  // a change undone before the refresh, maybe after others
            if (rng() % 2 == 0) RandomChange(rng);
            if (MoveCount < BoardSize() * BoardSize()) {
              PlaceRandomStone(rng);
              TakeBack();
            }
            break;
        }
      }
      RefreshEvaluation();
      int lifts = 0;
      ASSERT_TRUE(ThreatMapMatchesBoard(&lifts));
      ASSERT_TRUE(SnapshotEqualsBoard());
      ASSERT_TRUE(EvaluatedFlagsClear());
      lifts_seen += lifts;
      for (int i = BoardWidth + 1; i <= LastCell; ++i) scores_seen |= CellScoreSum[i] != 0;
    }
  }
  // The games must have reached real shapes, lifts included, or the
  // comparisons above prove little.
  EXPECT_TRUE(scores_seen);
  EXPECT_GT(lifts_seen, 0);
}

// The worked positions on a 15 by 15 board.
class ThreatMapWorked : public ::testing::Test {
 protected:
  static constexpr std::uint16_t Width = 17;

  void SetUp() override {
    InitHashKeys();
    ASSERT_TRUE(StartGame(Width));
    RefreshEvaluation();
  }

  static void Place(std::initializer_list<std::pair<int, int>> cells, std::uint8_t code) {
    for (auto [column, row] : cells) {
      PlaceStone(static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(row), code);
    }
  }

  // The lines a refresh re-evaluates.
  static std::uint32_t RefreshCountingLines() {
    const std::uint32_t before = EvaluatedLineCount;
    RefreshEvaluation();
    return EvaluatedLineCount - before;
  }

  // Three stones of player 1 on row 8, closed at (3, 8) by player 2.
  static void BuildBlockedThree() {
    Place({{5, 8}, {6, 8}, {7, 8}}, CellOwn);
    Place({{3, 8}}, CellOther);
    RefreshEvaluation();
  }
};

TEST_F(ThreatMapWorked, EmptyBoardAfterRestartScoresNothing) {
  BuildBlockedThree();
  ASSERT_NE(CellScore1[CellAt(8, 8)], 0u);
  ResetGame();
  EXPECT_EQ(RefreshCountingLines(), 0u);
  for (int i = Width + 1; i <= LastCell; ++i) {
    EXPECT_EQ(CellScore1[i], 0u) << i;
    EXPECT_EQ(CellScore2[i], 0u) << i;
    EXPECT_EQ(CellScoreSum[i], 0u) << i;
  }
}

TEST_F(ThreatMapWorked, OneStoneMakesOpenTwosAlongItsRays) {
  Place({{8, 8}}, CellOwn);
  EXPECT_EQ(RefreshCountingLines(), 4u);
  int twos = 0;
  for (int row = 1; row <= 15; ++row) {
    for (int column = 1; column <= 15; ++column) {
      const int dc = column - 8;
      const int dr = row - 8;
      const int distance = std::max(std::abs(dc), std::abs(dr));
      const bool on_ray = dc == 0 || dr == 0 || std::abs(dc) == std::abs(dr);
      const std::uint32_t expected = on_ray && distance >= 1 && distance <= 3 ? OpenTwo : 0;
      twos += expected != 0;
      EXPECT_EQ(CellScore1[CellAt(column, row)], expected) << column << "," << row;
      EXPECT_EQ(CellScore2[CellAt(column, row)], 0u) << column << "," << row;
      EXPECT_EQ(CellScoreSum[CellAt(column, row)], expected) << column << "," << row;
    }
  }
  EXPECT_EQ(twos, 24);
  EXPECT_TRUE(ThreatMapMatchesBoard());
}

TEST_F(ThreatMapWorked, ThreeInARowMakesOpenFoursAndFours) {
  Place({{5, 8}, {6, 8}, {7, 8}}, CellOwn);
  RefreshEvaluation();
  EXPECT_EQ(CellScore1[CellAt(4, 8)], OpenFour);
  EXPECT_EQ(CellScore1[CellAt(8, 8)], OpenFour);
  EXPECT_EQ(CellScore1[CellAt(3, 8)], Four);
  EXPECT_EQ(CellScore1[CellAt(9, 8)], Four);
  EXPECT_TRUE(ThreatMapMatchesBoard());
}

TEST_F(ThreatMapWorked, BlockerTurnsTheFarFourIntoALiftedEdgeFour) {
  BuildBlockedThree();
  // The window of (8, 8) along the row is O.XXX+..... : an open four that
  // lifts (9, 8), whose own window is a plain four.
  ASSERT_EQ(PatternEntry(RecountWindowCode(8, 8, 0), CellOwn), OpenFour + LiftAfter);
  ASSERT_EQ(PatternEntry(RecountWindowCode(9, 8, 0), CellOwn), Four);
  EXPECT_EQ(CellScore1[CellAt(8, 8)], OpenFour);
  EXPECT_EQ(CellScore1[CellAt(4, 8)], EdgeFour);
  EXPECT_EQ(CellScore1[CellAt(9, 8)], Four + LiftBonus);
  EXPECT_EQ(CellScore1[CellAt(9, 8)], EdgeFour);
  EXPECT_EQ(CellScore1[CellAt(10, 8)], ClosedThree);
  EXPECT_TRUE(ThreatMapMatchesBoard());

  // Taking the blocker back withdraws the lift again.
  TakeBack();
  EXPECT_EQ(RefreshCountingLines(), 4u);
  EXPECT_EQ(CellScore1[CellAt(9, 8)], Four);
  EXPECT_EQ(CellScore1[CellAt(4, 8)], OpenFour);
  EXPECT_TRUE(ThreatMapMatchesBoard());
}

TEST_F(ThreatMapWorked, StonesPlacedAndTakenBackReevaluateNoLine) {
  BuildBlockedThree();
  std::uint32_t score1[CellArraySize], score2[CellArraySize], sum[CellArraySize];
  std::memcpy(score1, CellScore1, sizeof score1);
  std::memcpy(score2, CellScore2, sizeof score2);
  std::memcpy(sum, CellScoreSum, sizeof sum);

  Place({{8, 8}}, CellOwn);
  TakeBack();
  EXPECT_EQ(RefreshCountingLines(), 0u);
  Place({{9, 8}, {1, 1}}, CellOther);
  Place({{15, 15}}, CellOwn);
  TakeBack();
  TakeBack();
  TakeBack();
  EXPECT_EQ(RefreshCountingLines(), 0u);
  TakeBack();  // the blocker off and on again
  Place({{3, 8}}, CellOther);
  EXPECT_EQ(RefreshCountingLines(), 0u);

  EXPECT_EQ(std::memcmp(score1, CellScore1, sizeof score1), 0);
  EXPECT_EQ(std::memcmp(score2, CellScore2, sizeof score2), 0);
  EXPECT_EQ(std::memcmp(sum, CellScoreSum, sizeof sum), 0);
  EXPECT_TRUE(SnapshotEqualsBoard());
}

TEST_F(ThreatMapWorked, RefreshWipesThreatMarks) {
  BuildBlockedThree();
  std::uint32_t score1[CellArraySize], score2[CellArraySize];
  std::memcpy(score1, CellScore1, sizeof score1);
  std::memcpy(score2, CellScore2, sizeof score2);
  constexpr std::uint32_t Mark = 65535;
  for (int cell : {CellAt(4, 8), CellAt(8, 8), CellAt(9, 8), CellAt(5, 8), CellAt(1, 1)})
    CellScoreSum[cell] = Mark;

  EXPECT_EQ(RefreshCountingLines(), 0u);
  EXPECT_EQ(std::memcmp(score1, CellScore1, sizeof score1), 0);
  EXPECT_EQ(std::memcmp(score2, CellScore2, sizeof score2), 0);
  EXPECT_EQ(CellScoreSum[CellAt(8, 8)], OpenFour);
  EXPECT_EQ(CellScoreSum[CellAt(5, 8)], 0u);
  EXPECT_TRUE(ThreatMapMatchesBoard());
}

// A stone next to a corner: one of its diagonals holds fewer than five
// cells. Its flag is set and stays set (nothing reads or clears it), and
// only the three long lines through the stone are evaluated.
struct ShortDiagonalCase {
  int column, row;
  bool anti;  // the short line is the anti-diagonal (x + y = c), else the diagonal
  int c;
};

constexpr ShortDiagonalCase ShortDiagonalCases[] = {
    {1, 2, true, 3},     // x + y = 3
    {14, 15, true, 29},  // x + y = 29 > 2n - 4 = 26
    {15, 2, false, 3},   // y - x = -13
    {1, 14, false, 29},  // y - x = 13
};

TEST_F(ThreatMapWorked, ShortDiagonalFlagIsNeverRead) {
  for (const ShortDiagonalCase& test : ShortDiagonalCases) {
    SCOPED_TRACE(::testing::Message() << test.column << "," << test.row);
    ResetGame();
    RefreshEvaluation();
    std::uint8_t* flags = test.anti ? AntiDiagonalDirty : DiagonalDirty;
    flags[test.c] = 0;  // left over from an earlier case, if any
    Place({{test.column, test.row}}, CellOwn);
    EXPECT_EQ(RefreshCountingLines(), 3u);
    EXPECT_EQ(flags[test.c], 1);
    EXPECT_TRUE(EvaluatedFlagsClear());
    EXPECT_TRUE(ThreatMapMatchesBoard());
    TakeBack();
    EXPECT_EQ(RefreshCountingLines(), 3u);
    EXPECT_EQ(flags[test.c], 1);
    EXPECT_TRUE(ScoresClear());
  }
  // The diagonals 29 are short here but long on a 20 by 20 board: a START
  // of that size clears their flags, so its first refresh has nothing to do.
  ASSERT_EQ(AntiDiagonalDirty[29], 1);
  ASSERT_EQ(DiagonalDirty[29], 1);
  ASSERT_TRUE(StartGame(22));
  EXPECT_EQ(AntiDiagonalDirty[29], 0);
  EXPECT_EQ(DiagonalDirty[29], 0);
  EXPECT_EQ(RefreshCountingLines(), 0u);
}

// --- Rules ---------------------------------------------------------------------
// The map follows the tables of EvaluationRules; under renju they depend on
// which player is Black. Here Black is the player of the first stone, as in
// a game played in order. Every test leaves the freestyle rule behind, with
// the map made by its tables again.
class ThreatMapRules : public ThreatMapWorked {
 protected:
  void TearDown() override {
    EvaluationRules = {};
    if (BoardWidth != 0) RefreshEvaluation();
    ASSERT_EQ(ActivePatternVariant, PatternVariant::Freestyle);
  }

  // The rule with Black the player of the first stone, player 1 on an
  // empty board.
  static GameRules RulesOnTheBoard(GameRule rule) {
    return {rule, PlayerOfCode(MoveCount >= 1 ? Board[MoveList[1]] : CellOwn)};
  }
  static void UseRule(GameRule rule) { EvaluationRules = RulesOnTheBoard(rule); }

  // The variant the rule asks for on the board.
  static PatternVariant Expected(GameRule rule) { return VariantOf(RulesOnTheBoard(rule)); }

  // The lines of five cells or more on a board of size n.
  static std::uint32_t AllLines() {
    const auto n = static_cast<std::uint32_t>(BoardSize());
    return 2 * n + 2 * (2 * n - 9);
  }
};

// The START of the fixture has built the tables of every rule: no search
// after a change of rule pays for a build.
TEST_F(ThreatMapRules, FreestyleIsTheDefaultAndEveryRuleIsBuilt) {
  EXPECT_EQ(EvaluationRules.rule, GameRule::Freestyle);
  EXPECT_EQ(TablesPending, 0);
  constexpr std::uint32_t six = 0x55100;  // .XXXX+X....: a six
  EXPECT_EQ(VariantEntry(PatternVariant::Freestyle, six, 1), 2 * Five);
  EXPECT_EQ(VariantEntry(PatternVariant::ExactFive, six, 1), 0u);
  EXPECT_EQ(VariantEntry(PatternVariant::RenjuPlayerTwoBlack, six, 1), 2 * Five);
  ASSERT_TRUE(StartGame(17));
  EXPECT_EQ(RefreshCountingLines(), 0u);
  EXPECT_EQ(ActivePatternVariant, PatternVariant::Freestyle);
}

struct RuleGame {
  GameRule rule;
  std::uint8_t first;  // the player of the first stone
  int size;
  unsigned seed;
  int rounds;
};

constexpr RuleGame RuleGames[] = {
    {GameRule::ExactFive, 1, 15, 61, 300}, {GameRule::ExactFive, 2, 20, 67, 250},
    {GameRule::Renju, 1, 15, 71, 300},     {GameRule::Renju, 2, 15, 73, 300},
    {GameRule::Renju, 2, 20, 79, 250},     {GameRule::Renju, 1, 8, 83, 200},
};

// Random games as above under each rule, both players first under renju:
// after every refresh the map is the recount with the tables of the rule
// (and Black), and it differs from the freestyle recount often enough to
// show that the rule was read.
TEST_F(ThreatMapRules, ContractHoldsUnderEachRule) {
  for (const RuleGame& game : RuleGames) {
    SCOPED_TRACE(::testing::Message() << "rule " << static_cast<int>(game.rule) << ", first "
                                      << int{game.first} << ", size " << game.size);
    ASSERT_TRUE(StartGame(static_cast<std::uint16_t>(game.size + 2)));
    const int middle = (game.size + 1) / 2;
    PlaceStone(static_cast<std::uint16_t>(middle), static_cast<std::uint16_t>(middle), game.first);
    std::mt19937 rng(game.seed);
    int lifts_seen = 0, differs = 0, black_changes = 0;
    PatternVariant previous = Expected(game.rule);
    for (int round = 0; round <= game.rounds; ++round) {
      SCOPED_TRACE(::testing::Message() << "round " << round << ", stones " << MoveCount);
      if (round % 100 == 99) {
        // Every stone taken back and a new first stone of either player
        // before one refresh: Black may change with a full board of scores.
        while (MoveCount > 0) TakeBack();
        PlaceRandomStone(rng);
      } else if (round > 0) {
        if (rng() % 2 == 0) {
          RandomChange(rng);
        } else {
          for (int k = 2 + static_cast<int>(rng() % 4); k > 0; --k) RandomChange(rng);
        }
      }
      UseRule(game.rule);
      RefreshEvaluation();
      const PatternVariant expected = Expected(game.rule);
      black_changes += expected != previous;
      previous = expected;
      ASSERT_EQ(ActivePatternVariant, expected);
      int lifts = 0;
      ASSERT_TRUE(ThreatMapMatchesBoard(expected, &lifts));
      ASSERT_TRUE(SnapshotEqualsBoard());
      ASSERT_TRUE(EvaluatedFlagsClear());
      lifts_seen += lifts;
      differs += !ThreatMapMatchesBoard(PatternVariant::Freestyle);
    }
    EXPECT_GT(lifts_seen, 0);
    EXPECT_GT(differs, 0);
    if (game.rule == GameRule::ExactFive) {
      EXPECT_EQ(black_changes, 0);
    } else {
      EXPECT_GT(black_changes, 0);
    }
  }
}

// Player 1's row X X X X . X: the gap makes six. Freestyle and a White
// player 1 count it a five; exact five and a Black player 1 do not.
TEST_F(ThreatMapRules, SixCountsByTheRuleOfItsPlayer) {
  struct Case {
    GameRule rule;
    std::uint8_t first;
    bool five;
  };
  const Case cases[] = {
      {GameRule::Freestyle, 1, true},  {GameRule::ExactFive, 1, false},
      {GameRule::ExactFive, 2, false}, {GameRule::Renju, 1, false},
      {GameRule::Renju, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "rule " << static_cast<int>(c.rule) << ", first " << int{c.first});
    ASSERT_TRUE(StartGame(17));
    PlaceStone(15, 15, c.first);
    PlaceStone(15, 1, Opponent(c.first));
    Place({{3, 8}, {4, 8}, {5, 8}, {6, 8}, {8, 8}}, CellOwn);
    UseRule(c.rule);
    RefreshEvaluation();
    EXPECT_EQ(CellScore1[CellAt(7, 8)] >= Five, c.five);
    EXPECT_EQ(CellScore1[CellAt(2, 8)] >= Five, true);  // 2 .. 6 is exactly five
    EXPECT_TRUE(ThreatMapMatchesBoard(Expected(c.rule)));
  }
}

// A change of variant in the middle of a game: the map is made again from
// nothing with the new tables, in one refresh that evaluates every line,
// after which refreshes are incremental again.
TEST_F(ThreatMapRules, ChangeOfVariantMidGameReevaluatesTheWholeMap) {
  ASSERT_TRUE(StartGame(17));
  const std::pair<int, int> stones[] = {{8, 8}, {9, 8}, {10, 8}, {8, 9}, {11, 8}, {9, 10}, {7, 7}};
  std::uint8_t player = CellOther;  // Black is player 2
  for (auto [column, row] : stones) {
    PlaceStone(static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(row), player);
    player = Opponent(player);
  }
  UseRule(GameRule::Renju);
  RefreshEvaluation();
  ASSERT_EQ(ActivePatternVariant, PatternVariant::RenjuPlayerTwoBlack);
  ASSERT_TRUE(ThreatMapMatchesBoard(PatternVariant::RenjuPlayerTwoBlack));

  // The same cells played again with player 1 first: Black is player 1.
  for (std::size_t k = 0; k < std::size(stones); ++k) TakeBack();
  player = CellOwn;
  for (auto [column, row] : stones) {
    PlaceStone(static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(row), player);
    player = Opponent(player);
  }
  UseRule(GameRule::Renju);
  EXPECT_EQ(RefreshCountingLines(), AllLines());
  EXPECT_EQ(ActivePatternVariant, PatternVariant::RenjuPlayerOneBlack);
  EXPECT_TRUE(ThreatMapMatchesBoard(PatternVariant::RenjuPlayerOneBlack));
  EXPECT_EQ(RefreshCountingLines(), 0u);

  // Then the rule changes, each time together with a stone on row 7 eight
  // cells from the one there: the whole row is evaluated again all the same.
  Place({{12, 8}}, CellOther);
  RefreshEvaluation();
  for (GameRule rule : {GameRule::ExactFive, GameRule::Freestyle, GameRule::Renju}) {
    SCOPED_TRACE(static_cast<int>(rule));
    UseRule(rule);
    Place({{15, 7}}, CellOwn);
    EXPECT_EQ(RefreshCountingLines(), AllLines());
    EXPECT_EQ(ActivePatternVariant, Expected(rule));
    EXPECT_TRUE(ThreatMapMatchesBoard(Expected(rule)));
    TakeBack();
    EXPECT_LT(RefreshCountingLines(), AllLines());
    EXPECT_TRUE(ThreatMapMatchesBoard(Expected(rule)));
  }

  // Tables selected behind the map's back are put right by the next
  // refresh, also when they are the rule's own but not the map's.
  UseRule(GameRule::Freestyle);
  RefreshEvaluation();
  SelectPatternVariant(PatternVariant::ExactFive);
  RefreshEvaluation();
  EXPECT_EQ(ActivePatternVariant, PatternVariant::Freestyle);
  EXPECT_TRUE(ThreatMapMatchesBoard(PatternVariant::Freestyle));
  UseRule(GameRule::ExactFive);
  RefreshEvaluation();
  UseRule(GameRule::Freestyle);
  SelectPatternVariant(PatternVariant::Freestyle);
  EXPECT_EQ(RefreshCountingLines(), AllLines());
  EXPECT_TRUE(ThreatMapMatchesBoard(PatternVariant::Freestyle));
}

}  // namespace
}  // namespace tarvik
