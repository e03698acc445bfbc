// The search for a win by continuous fours, under each rule, on positions
// whose answer follows from how they are built: a chain of fours of known
// length wins with that many fours and not with one fewer; a chain broken
// by the defender's counter-four, by a five of its own or by a taken end
// never wins; a four whose five would be six wins only where six wins; a
// White four on Black's forbidden cell wins only under renju. Every call
// leaves the board as it found it and keeps its node cap.
#include "mozek/search/four_search.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "dyno/pattern_classes.h"
#include "mozek/candidates/candidate_list.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "mozek/position/stones.h"
#include "mozek/search/four_table.h"
#include "mozek/search/think.h"
#include "mozek/types.h"
#include "search_support.h"

namespace tarvik {
namespace {

using test_support::Spot;

// The attacker's and the defender's stones, protocol coordinates on 15x15.
struct Sides {
  std::vector<Spot> attacker;
  std::vector<Spot> defender;
};

// The chain. Every line of it is a single window of five between two of
// the defender's stones (or the edge), so a line with three of the
// attacker's stones has exactly two fours, each the other's five cell:
//   row 8, x 1..5: 3,8 4,8 5,8; four at 1,8, block 2,8;
//   the diagonal 1,8 .. 5,4: 1,8 then 3,6 4,5; four at 5,4, block 2,7;
//   row 4, x 5..9: 5,4 then 6,4 7,4; four at 9,4, block 8,4;
//   column 9: 9,5 9,6 then 9,4, an open three: 9,3 or 9,7 makes an open
//   four, which the filter scores as won.
// Each four needs the stone of the one before, and the other four of a
// line gives the next line's cell away. Whichever of these cells either
// side holds, no other window of five holds three of the attacker's stones
// and none of the defender's, or four of the defender's: three fours win,
// two do not.
const std::vector<Spot> ChainAttacker = {{5, 8}, {4, 8}, {3, 8}, {3, 6}, {4, 5},
                                         {6, 4}, {7, 4}, {9, 5}, {9, 6}};
const std::vector<Spot> ChainDefender = {{6, 8}, {0, 8}, {0, 9}, {6, 3}, {4, 4}, {10, 4}};

std::vector<Spot> With(std::vector<Spot> spots, const std::vector<Spot>& more) {
  spots.insert(spots.end(), more.begin(), more.end());
  return spots;
}

// Each column: the fours the attacker needs to win (it wins with that many
// and not with one fewer), or Never (no number of fours wins).
constexpr int Never = -1;
enum Column { FreestyleColumn, ExactFiveColumn, RenjuBlackAttacks, RenjuWhiteAttacks, Columns };

struct FourCase {
  const char* name;
  Sides sides;
  int fours[Columns];
};

const FourCase FourCases[] = {
    {"three fours, then an open four", {ChainAttacker, ChainDefender}, {3, 3, 3, 3}},
    // The last block, 8,4, completes the defender's 8,5 8,6 8,7 (closed at
    // 8,8): the attacker must block at 8,3, which is no four of its.
    {"the last block makes a four",
     {With(ChainAttacker, {{8, 8}}), With(ChainDefender, {{8, 5}, {8, 6}, {8, 7}})},
     {Never, Never, Never, Never}},
    // The defender's 12,10 .. 12,13 (closed at 12,14): a five at 12,9, no
    // four of the attacker's.
    {"the defender has a five",
     {With(ChainAttacker, {{12, 14}}),
      With(ChainDefender, {{12, 10}, {12, 11}, {12, 12}, {12, 13}})},
     {Never, Never, Never, Never}},
    // The defender's 2,9 .. 5,12 (closed at 6,13): a five at 1,8, the first
    // four of the chain. The forced block is that four, and the chain goes
    // on.
    {"the forced block is the first four",
     {With(ChainAttacker, {{6, 13}}), With(ChainDefender, {{2, 9}, {3, 10}, {4, 11}, {5, 12}})},
     {3, 3, 3, 3}},
    // 9,7 taken: the column's three is closed, its fours are answered.
    {"the open three closed",
     {ChainAttacker, With(ChainDefender, {{9, 7}})},
     {Never, Never, Never, Never}},
    // The attacker's 0,8 for the defender's, the edge beyond it: the five
    // cells of row 8's fours make six in a row, a five only where six wins
    // (for Black under renju an overline, no five).
    {"the first four's five is six",
     {With(ChainAttacker, {{0, 8}}), {{6, 8}, {0, 9}, {6, 3}, {4, 4}, {10, 4}}},
     {3, Never, Never, 3}},
    // The attacker's 8,8 9,9 10,10 between the defender's 6,6 and 12,12:
    // its four at 11,11 has its five at 7,7, where the defender's 8,7 9,7
    // and 7,8 7,9 make two open threes. Black may not block there; White
    // may, and the attacker has no other four.
    {"the four's five is forbidden to its defender",
     {{{8, 8}, {9, 9}, {10, 10}}, {{8, 7}, {9, 7}, {7, 8}, {7, 9}, {6, 6}, {12, 12}}},
     {Never, Never, Never, 1}},
};

const char* ColumnName(int column) {
  static const char* const names[Columns] = {"freestyle", "exact five", "renju, Black attacks",
                                             "renju, White attacks"};
  return names[column];
}

// The case's position on a fresh board under the column's rule, with the
// attacker's stones of code attacker.
void PlaceCase(const Sides& sides, int column, std::uint8_t attacker) {
  test_support::NewGame(15);
  const std::uint8_t defender = Opponent(attacker);
  const GameRule rules[Columns] = {GameRule::Freestyle, GameRule::ExactFive, GameRule::Renju,
                                   GameRule::Renju};
  const std::uint8_t black = column == RenjuWhiteAttacks ? defender : attacker;
  SetGameRules({rules[column], PlayerOfCode(black)});
  test_support::PlaceAlternately(attacker, sides.attacker, sides.defender);
}

// What the board holds, to see that a search put back every stone.
struct BoardState {
  std::uint64_t key;
  std::uint32_t index;
  std::uint16_t moves;
  std::vector<std::uint8_t> cells;

  static BoardState Now() {
    return {PositionKey, PositionIndex, MoveCount,
            std::vector<std::uint8_t>(BoardStorage, BoardStorage + BoardStorageSize)};
  }
  bool operator==(const BoardState&) const = default;
};

constexpr std::uint32_t NoCap = 1u << 30;

bool Wins(std::uint8_t attacker, int maxFours, std::uint32_t& nodes, std::uint32_t cap) {
  const BoardState before = BoardState::Now();
  const bool won = FindFourWin(attacker, maxFours, nodes, cap);
  EXPECT_TRUE(BoardState::Now() == before) << "the board changed";
  return won;
}

TEST(FourSearch, WinsWithTheFoursOfItsChainAndNoFewer) {
  for (const FourCase& c : FourCases) {
    for (int column = 0; column < Columns; ++column) {
      for (const std::uint8_t attacker : {CellOwn, CellOther}) {
        PlaceCase(c.sides, column, attacker);
        const int needed = c.fours[column];
        std::uint32_t nodes = 0;
        const std::string where = std::string(c.name) + ", " + ColumnName(column) + ", attacker " +
                                  std::to_string(attacker);
        if (needed == Never) {
          EXPECT_FALSE(Wins(attacker, 30, nodes, NoCap)) << where;
          EXPECT_GT(nodes, 0u) << where;
          continue;
        }
        EXPECT_TRUE(Wins(attacker, needed, nodes, NoCap)) << where;
        // Each four is a position of the attacker's and one of the
        // defender's.
        EXPECT_GE(nodes, static_cast<std::uint32_t>(2 * needed)) << where;
        nodes = 0;
        EXPECT_FALSE(Wins(attacker, needed - 1, nodes, NoCap)) << where;
        nodes = 0;
        EXPECT_TRUE(Wins(attacker, needed + 5, nodes, NoCap)) << where;
      }
    }
  }
  SetGameRules({});
}

// The cap counts on from the caller's nodes: a search that needs u
// positions wins with a cap of u more and with no fewer, and never counts
// past the cap. The search is deterministic, so a smaller cap follows the
// same line and stops on it. Each search starts from an empty table, as
// the first at a new game does.
TEST(FourSearch, KeepsItsNodeCap) {
  for (int column = 0; column < Columns; ++column) {
    for (const std::uint8_t attacker : {CellOwn, CellOther}) {
      PlaceCase({ChainAttacker, ChainDefender}, column, attacker);
      constexpr std::uint32_t Start = 1000;
      std::uint32_t nodes = Start;
      ClearFourTable();
      ASSERT_TRUE(Wins(attacker, 3, nodes, NoCap)) << ColumnName(column);
      const std::uint32_t used = nodes - Start;
      for (std::uint32_t cap = Start; cap <= Start + used; ++cap) {
        ClearFourTable();
        nodes = Start;
        const bool won = Wins(attacker, 3, nodes, cap);
        EXPECT_EQ(won, cap == Start + used) << ColumnName(column) << ", cap " << cap;
        EXPECT_LE(nodes, cap) << ColumnName(column);
      }
      nodes = Start + 5;
      EXPECT_FALSE(Wins(attacker, 3, nodes, Start)) << "a cap already reached";
      EXPECT_EQ(nodes, Start + 5u) << "counted past a cap already reached";
    }
  }
  SetGameRules({});
}

// The table answers a search only with what holds for it: a win for the
// same budget or more, a failure for the same budget or less, a cut-off
// search again only for the same budget and no more positions, and only
// for the attacker and the rule it was found for. A repeat it can answer
// costs one position.
TEST(FourSearch, TheTableAnswersOnlyWhatHoldsForTheSearch) {
  for (int column = 0; column < Columns; ++column) {
    const std::uint8_t attacker = CellOwn;
    const std::string where = ColumnName(column);
    PlaceCase({ChainAttacker, ChainDefender}, column, attacker);
    std::uint32_t nodes = 0;
    EXPECT_FALSE(Wins(attacker, 2, nodes, NoCap)) << where;
    const std::uint32_t failed = nodes;
    nodes = 0;
    EXPECT_FALSE(Wins(attacker, 1, nodes, NoCap)) << where << ": a smaller budget";
    EXPECT_EQ(nodes, 1u) << where << ": the failure answers a smaller budget";
    nodes = 0;
    EXPECT_TRUE(Wins(attacker, 3, nodes, NoCap)) << where << ": a failure for fewer fours";
    EXPECT_GT(nodes, 1u) << where;
    nodes = 0;
    EXPECT_TRUE(Wins(attacker, 7, nodes, NoCap)) << where;
    EXPECT_EQ(nodes, 1u) << where << ": the win answers a larger budget";
    nodes = 0;
    EXPECT_FALSE(Wins(Opponent(attacker), 7, nodes, NoCap)) << where << ": the other attacker";

    // Cut off: the same search with no more positions is cut off again at
    // once; with more it goes on, and wins.
    PlaceCase({ChainAttacker, ChainDefender}, column, attacker);
    nodes = 0;
    EXPECT_FALSE(Wins(attacker, 3, nodes, 3)) << where;
    nodes = 0;
    EXPECT_FALSE(Wins(attacker, 3, nodes, 2)) << where;
    EXPECT_EQ(nodes, 1u) << where << ": a cut-off search with fewer positions";
    nodes = 0;
    EXPECT_TRUE(Wins(attacker, 3, nodes, NoCap)) << where << ": a cut-off search with more";
    EXPECT_GT(nodes, 1u) << where;

    // A new game starts from an empty table.
    PlaceCase({ChainAttacker, ChainDefender}, column, attacker);
    nodes = 0;
    EXPECT_FALSE(Wins(attacker, 2, nodes, NoCap)) << where;
    EXPECT_EQ(nodes, failed) << where << ": a table kept across games";
  }
  // The same stones under another rule: the first four's five is six, a
  // five under freestyle and none under exact five.
  const Sides six = {With(ChainAttacker, {{0, 8}}), {{6, 8}, {0, 9}, {6, 3}, {4, 4}, {10, 4}}};
  PlaceCase(six, FreestyleColumn, CellOwn);
  std::uint32_t nodes = 0;
  EXPECT_TRUE(Wins(CellOwn, 3, nodes, NoCap));
  SetGameRules({GameRule::ExactFive, Player::One});
  EXPECT_FALSE(Wins(CellOwn, 3, nodes, NoCap)) << "a win found under freestyle";
  SetGameRules({});
}

// Searches of random positions, one after another with the table they
// leave, each against the same search from an empty table: with no cap the
// two always agree, whatever budgets and attackers came before.
TEST(FourSearch, AgreesWithAFreshSearchWhateverCameBefore) {
  std::mt19937 random(31);
  const GameRule rules[] = {GameRule::Freestyle, GameRule::ExactFive, GameRule::Renju};
  unsigned wins = 0, failures = 0;
  for (int game = 0; game < 24; ++game) {
    test_support::NewGame(15);
    SetGameRules({rules[game % 3], game % 2 == 0 ? Player::One : Player::Two});
    PutStoneOnCell(static_cast<std::uint16_t>(8 * BoardWidth + 8), CellOwn);
    std::uint8_t mover = CellOther;
    for (int ply = 1; ply < 40; ++ply) {
      const std::uint16_t cell = test_support::RandomMove(random, mover, 5);
      if (cell == 0) break;
      PutStoneOnCell(cell, mover);
      mover = Opponent(mover);
      if (ply < 10) continue;
      struct Query {
        std::uint8_t attacker;
        int fours;
        bool won;
      };
      std::vector<Query> queries;
      for (int q = 0; q < 6; ++q) {
        const std::uint8_t attacker = random() % 2 == 0 ? CellOwn : CellOther;
        const int fours = static_cast<int>(random() % 8);
        std::uint32_t nodes = 0;
        queries.push_back({attacker, fours, Wins(attacker, fours, nodes, NoCap)});
      }
      for (const Query& q : queries) {
        ClearFourTable();
        std::uint32_t nodes = 0;
        EXPECT_EQ(Wins(q.attacker, q.fours, nodes, NoCap), q.won)
            << "game " << game << ", ply " << ply << ", attacker " << int{q.attacker} << ", fours "
            << q.fours;
        (q.won ? wins : failures) += 1;
      }
      if (HasFailure()) return;
    }
  }
  SetGameRules({});
  EXPECT_GT(wins, 20u);
  EXPECT_GT(failures, 20u);
}

}  // namespace
}  // namespace tarvik
