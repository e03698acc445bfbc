// The four search's reading of a position from the threat map against the
// candidate list and the rule's threat filter, its reference: the same
// verdict and the same moves in the same order, for the attacker to move
// and for the defender after each of the attacker's fours, on positions of
// random play and on crowded random boards (where more cells are worth a
// four than the list holds), under every rule and, under renju, with Black
// either side.
#include "mozek/search/four_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "dyno/pattern_classes.h"
#include "mozek/candidates/candidate_list.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/position/board.h"
#include "mozek/position/forbidden.h"
#include "mozek/position/stones.h"
#include "mozek/search/think.h"
#include "mozek/types.h"
#include "search_support.h"

namespace tarvik {
namespace {

std::string Describe(const FourMoves& m) {
  std::string s = m.verdict == FourVerdict::Won    ? "won"
                  : m.verdict == FourVerdict::Lost ? "lost"
                                                   : "moves";
  for (unsigned i = 0; i < m.count; ++i) s += " " + std::to_string(m.cell[i]);
  return s;
}

// How often each kind of answer came up, to see that the positions reach
// every path: the attacker's verdicts, the defender's, forbidden cells
// among the attacker's fours or blocks, and crowded positions.
struct Seen {
  unsigned attack[3] = {};
  unsigned defence[3] = {};
  unsigned forbiddenFours = 0;
  unsigned forbiddenBlocks = 0;
  unsigned crowded = 0;
};

unsigned CellsWorthAFour() {
  unsigned count = 0;
  for (unsigned c = BoardWidth + 1u; c <= LastCell; ++c) count += CellScoreSum[c] >= Four;
  return count;
}

// Compares the two readings in the position on the board, for either
// attacker, and after each cell worth a four to the attacker the
// defender's.
void ExpectSameReadings(const std::string& where, Seen& seen) {
  RefreshEvaluation();
  seen.crowded += CellsWorthAFour() > CandidateLimit;
  const std::uint8_t black = EvaluationRules.IsRenju() ? EvaluationRules.BlackCode() : 0;
  for (const std::uint8_t attacker : {CellOwn, CellOther}) {
    FourMoves fast, filtered;
    ReadAttack(attacker, fast);
    ReadAttackByFilter(attacker, filtered);
    ASSERT_EQ(Describe(fast), Describe(filtered)) << where << ", attacker " << int{attacker};
    ++seen.attack[static_cast<int>(filtered.verdict)];
    const std::uint32_t* own = attacker == CellOwn ? CellScore1 : CellScore2;
    if (attacker == black) {
      for (unsigned c = BoardWidth + 1u; c <= LastCell; ++c) {
        seen.forbiddenFours += own[c] >= Four && own[c] < Five && IsForbidden(c, black);
      }
    }
    // Every four of the attacker's, also where it must block or may not
    // play: the defender's answers beyond the search's own lines.
    std::vector<std::uint16_t> fours;
    for (unsigned c = BoardWidth + 1u; c <= LastCell; ++c) {
      if (own[c] >= Four) fours.push_back(static_cast<std::uint16_t>(c));
    }
    for (const std::uint16_t four : fours) {
      PutStoneOnCell(four, attacker);
      RefreshEvaluation();
      FourMoves fastDefence, filteredDefence;
      ReadDefence(attacker, fastDefence);
      ReadDefenceByFilter(attacker, filteredDefence);
      RemoveLastStone();
      RefreshEvaluation();
      ASSERT_EQ(Describe(fastDefence), Describe(filteredDefence))
          << where << ", attacker " << int{attacker} << ", four at " << four;
      ++seen.defence[static_cast<int>(filteredDefence.verdict)];
      seen.forbiddenBlocks +=
          Opponent(attacker) == black && filteredDefence.verdict == FourVerdict::Won;
    }
  }
}

struct RuleCase {
  GameRule rule;
  std::uint8_t black;
};

const RuleCase RuleCases[] = {{GameRule::Freestyle, CellOwn},
                              {GameRule::ExactFive, CellOwn},
                              {GameRule::Renju, CellOwn},
                              {GameRule::Renju, CellOther}};

TEST(FourReading, AgreesWithTheFilterOnPlayedPositions) {
  Seen seen;
  std::mt19937 random(20270103);
  for (const RuleCase& rules : RuleCases) {
    for (int game = 0; game < 40; ++game) {
      const int size = game % 4 == 0 ? 9 : 15;
      test_support::NewGame(size);
      SetGameRules({rules.rule, PlayerOfCode(rules.black)});
      const int middle = (size + 1) / 2;
      PutStoneOnCell(static_cast<std::uint16_t>(middle * BoardWidth + middle), CellOwn);
      std::uint8_t mover = CellOther;
      for (int ply = 1; ply < 60; ++ply) {
        const std::uint16_t cell = test_support::RandomMove(random, mover, 6);
        if (cell == 0) break;
        PutStoneOnCell(cell, mover);
        mover = Opponent(mover);
        ExpectSameReadings("rule " + std::to_string(static_cast<int>(rules.rule)) + ", black " +
                               std::to_string(rules.black) + ", game " + std::to_string(game) +
                               ", ply " + std::to_string(ply),
                           seen);
        if (HasFailure()) return;
      }
    }
  }
  SetGameRules({});
  for (int v = 0; v < 3; ++v) {
    EXPECT_GT(seen.attack[v], 0u) << "attack verdict " << v;
    EXPECT_GT(seen.defence[v], 0u) << "defence verdict " << v;
  }
  EXPECT_GT(seen.forbiddenFours, 0u);
  EXPECT_GT(seen.forbiddenBlocks, 0u);
}

// Random stones on much of a large board: many cells worth a four, often
// more than the candidate list holds.
TEST(FourReading, AgreesWithTheFilterOnCrowdedBoards) {
  Seen seen;
  std::mt19937 random(7);
  for (const RuleCase& rules : RuleCases) {
    for (int board = 0; board < 30; ++board) {
      test_support::NewGame(20);
      SetGameRules({rules.rule, PlayerOfCode(rules.black)});
      std::vector<std::uint16_t> empty;
      for (unsigned c = BoardWidth + 1u; c <= LastCell; ++c) {
        if (Board[c] == CellEmpty) empty.push_back(static_cast<std::uint16_t>(c));
      }
      std::shuffle(empty.begin(), empty.end(), random);
      const std::size_t stones = empty.size() * (20 + board % 4 * 8) / 100;
      // Every other board without fours: many threes, no fives to decide
      // the verdict, so that the fours off the list count.
      const std::uint32_t limit = board % 2 == 0 ? Five : Four;
      std::uint8_t mover = CellOwn;
      for (std::size_t i = 0, placed = 0; i < empty.size() && placed < stones; ++i) {
        RefreshEvaluation();
        const std::uint32_t* own = mover == CellOwn ? CellScore1 : CellScore2;
        if (own[empty[i]] >= limit) continue;
        PutStoneOnCell(empty[i], mover);
        mover = Opponent(mover);
        ++placed;
      }
      ExpectSameReadings("crowded, rule " + std::to_string(static_cast<int>(rules.rule)) +
                             ", black " + std::to_string(rules.black) + ", board " +
                             std::to_string(board),
                         seen);
      if (HasFailure()) return;
    }
  }
  SetGameRules({});
  EXPECT_GT(seen.crowded, 0u);
  EXPECT_GT(seen.attack[static_cast<int>(FourVerdict::Moves)], 0u);
}

// Two built positions for the paths random boards seldom take.
// - Closed threes of both sides in every other row of a 20x20 board: more
//   cells worth a four (36) than the list holds, some of the attacker's
//   fours off it, where the filter does not see them.
// - Under renju with White attacking: White's lone four at 4,7, where
//   Black's open four (row 7) and four (column 4) make a double four,
//   forbidden to Black. The filter reads Black's value there as 0, so the
//   four is no threat move and goes after White's four at 13,10, which has
//   an open two besides, though Black's value puts it first on the list.
TEST(FourReading, AgreesWithTheFilterOnBuiltPositions) {
  Seen seen;
  for (const RuleCase& rules : RuleCases) {
    test_support::NewGame(20);
    SetGameRules({rules.rule, PlayerOfCode(rules.black)});
    for (std::uint16_t row = 1; row <= 17; row += 2) {
      for (const std::uint16_t column : {1, 11}) {
        const std::uint8_t blocker = row % 4 == 1 ? CellOwn : CellOther;
        PutStoneOnCell(CellAt(column, row), blocker);
        for (std::uint16_t k = 1; k <= 3; ++k) {
          PutStoneOnCell(CellAt(static_cast<std::uint16_t>(column + k), row), Opponent(blocker));
        }
      }
    }
    RefreshEvaluation();
    EXPECT_GT(CellsWorthAFour(), CandidateLimit);
    ExpectSameReadings("closed threes, rule " + std::to_string(static_cast<int>(rules.rule)), seen);
  }
  using test_support::Spot;
  const std::vector<Spot> black = {{5, 7}, {6, 7},  {7, 7}, {4, 8},
                                   {4, 9}, {4, 10}, {8, 3}, {9, 10}};
  const std::vector<Spot> white = {{4, 11},  {5, 6},   {6, 5},   {7, 4},
                                   {10, 10}, {11, 10}, {12, 10}, {13, 11}};
  test_support::NewGame(15);
  SetGameRules({GameRule::Renju, Player::One});
  test_support::PlaceAlternately(CellOwn, black, white);
  RefreshEvaluation();
  const std::uint16_t doubleFour = test_support::CellOfSpot({4, 7});
  EXPECT_TRUE(IsForbidden(doubleFour, CellOwn));
  EXPECT_EQ(CellScore2[doubleFour], Four);
  EXPECT_GE(CellScore1[doubleFour], EdgeFour);
  FourMoves filtered;
  ReadAttackByFilter(CellOther, filtered);
  ASSERT_EQ(filtered.verdict, FourVerdict::Moves);
  ASSERT_GE(filtered.count, 2u);
  EXPECT_EQ(filtered.cell[0], test_support::CellOfSpot({13, 10})) << Describe(filtered);
  EXPECT_EQ(filtered.cell[1], doubleFour) << Describe(filtered);
  ExpectSameReadings("a White four on Black's double four", seen);
  SetGameRules({});
}

}  // namespace
}  // namespace tarvik
