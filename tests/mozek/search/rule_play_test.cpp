// The search under each rule, on positions where the rules part ways.
#include <gtest/gtest.h>

#include <vector>

#include "mozek/evaluation/threat_map.h"
#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/forbidden.h"
#include "mozek/search/node_store.h"
#include "mozek/search/think.h"
#include "search_support.h"

namespace tarvik {
namespace {

using At = test_support::Spot;
using test_support::Alternate;
using test_support::Stone;

// The search's move, and whether it proved the root won. The rule goes back
// to freestyle afterwards, which drops the graph.
struct Searched {
  MovePair move;
  bool proved;
};

Searched SearchProving(GameRule rule, const std::vector<Stone>& stones) {
  test_support::NewGame(15);
  SetGameRule(rule);
  test_support::PlaceStones(stones);
  SearchLimits limits;
  limits.nodeLimit = 20000;
  const MovePair move = Think(limits);
  const bool proved = !IsNoNode(RootNode) && NodePool[RootNode].ProofNumber == 0;
  SetGameRule(GameRule::Freestyle);
  return {move, proved};
}

MovePair Search(GameRule rule, const std::vector<Stone>& stones) {
  return SearchProving(rule, stones).move;
}

bool Is(MovePair move, int x, int y) { return move.column == x + 1 && move.row == y + 1; }

// The engine's XXXX.X with the near end blocked: the gap makes six. It wins
// under freestyle, and for White under renju; it is no win under exact five,
// and forbidden to Black under renju.
TEST(RulePlay, SixInARowWinsOnlyWhereTheRuleSaysSo) {
  const std::vector<At> engine = {{3, 7}, {4, 7}, {5, 7}, {6, 7}, {8, 7}};
  const std::vector<At> other = {{2, 7}, {10, 10}, {11, 10}, {10, 11}, {3, 12}};
  std::vector<At> otherFirst = other;
  otherFirst.push_back({0, 0});  // the opponent began: the engine is White
  const std::vector<Stone> engineBlack = Alternate(CellOwn, engine, other);
  const std::vector<Stone> engineWhite = Alternate(CellOther, otherFirst, engine);

  EXPECT_TRUE(Is(Search(GameRule::Freestyle, engineBlack), 7, 7));
  EXPECT_FALSE(Is(Search(GameRule::ExactFive, engineBlack), 7, 7));
  EXPECT_TRUE(Is(Search(GameRule::Renju, engineWhite), 7, 7));
  const MovePair black = Search(GameRule::Renju, engineBlack);
  EXPECT_FALSE(Is(black, 7, 7));
  test_support::NewGame(15);
  test_support::PlaceStones(engineBlack);
  EXPECT_TRUE(IsForbidden(CellAt(8, 8), CellOwn));
  EXPECT_FALSE(IsForbidden(CellAt(black.column, black.row), CellOwn));
}

// Under renju White wins with a four whose only completion is a double
// three of Black's: Black cannot block there.
TEST(RulePlay, WhiteAimsAtBlacksForbiddenPoint) {
  const std::vector<At> black = {{4, 2}, {6, 2}, {5, 3}, {6, 3}, {11, 4}};
  const std::vector<At> white = {{8, 4}, {9, 4}, {10, 4}, {0, 14}};
  const std::vector<Stone> stones = Alternate(CellOther, black, white);  // the engine is White
  test_support::NewGame(15);
  test_support::PlaceStones(stones);
  ASSERT_TRUE(IsForbidden(CellAt(7, 5), CellOther));  // protocol 6,4

  const Searched renju = SearchProving(GameRule::Renju, stones);
  EXPECT_TRUE(Is(renju.move, 7, 4));
  EXPECT_TRUE(renju.proved);
  EXPECT_FALSE(SearchProving(GameRule::Freestyle, stones).proved);  // Black blocks there
}

// White's five on a cell that is a double three of Black's: the cell is
// forbidden only to Black, and White plays it.
TEST(RulePlay, WhiteCompletesFiveOnBlacksForbiddenCell) {
  const std::vector<At> black = {{2, 10}, {7, 8}, {7, 9}, {8, 11}, {9, 12}};
  const std::vector<At> white = {{3, 10}, {4, 10}, {5, 10}, {6, 10}};
  const std::vector<Stone> stones = Alternate(CellOther, black, white);  // the engine is White
  test_support::NewGame(15);
  test_support::PlaceStones(stones);
  ASSERT_EQ(ForbiddenMove(CellAt(8, 11), CellOther), ForbiddenKind::DoubleThree);  // 7,10

  const Searched renju = SearchProving(GameRule::Renju, stones);
  EXPECT_TRUE(Is(renju.move, 7, 10));
  EXPECT_TRUE(renju.proved);
}

// The kept graph was evaluated by one rule and one Black: setting the same
// rules keeps it, a change of either drops it.
TEST(RulePlay, AChangeOfTheRuleOrOfBlackDropsTheKeptGraph) {
  const std::vector<Stone> stones =
      Alternate(CellOwn, {{7, 7}, {8, 8}, {6, 8}}, {{7, 8}, {9, 9}, {5, 9}});
  const GameRules changes[] = {{GameRule::Renju, Player::Two}, {GameRule::ExactFive, Player::One}};
  for (const GameRules& changed : changes) {
    test_support::NewGame(15);
    SetGameRules({GameRule::Renju, Player::One});
    test_support::PlaceStones(stones);
    SearchLimits limits;
    limits.nodeLimit = 500;
    Think(limits);
    ASSERT_EQ(EvaluationRules, (GameRules{GameRule::Renju, Player::One}));
    const std::uint32_t root = RootNode;
    ASSERT_FALSE(IsNoNode(root));
    SetGameRules({GameRule::Renju, Player::One});
    EXPECT_EQ(RootNode, root);
    SetGameRules(changed);
    EXPECT_TRUE(IsNoNode(RootNode)) << static_cast<int>(changed.rule);
  }
  SetGameRules({});
}

// The same stones with one player's listed first, as a BOARD block may
// give them.
std::vector<Stone> PlayerFirst(std::uint8_t player, const std::vector<Stone>& stones) {
  std::vector<Stone> listed;
  for (const Stone& stone : stones)
    if (stone.code == player) listed.push_back(stone);
  for (const Stone& stone : stones)
    if (stone.code != player) listed.push_back(stone);
  return listed;
}

// Under renju Black follows from the stone counts at the root, whatever
// order the stones came in: with as many stones each the engine is Black
// and keeps off its forbidden cell, with one fewer it is White and wins on
// Black's. The first stone decides only counts that no game gives.
TEST(RulePlay, BlackFollowsFromTheCountsNotTheOrderOfTheStones) {
  const std::vector<At> engine = {{3, 7}, {4, 7}, {5, 7}, {6, 7}, {8, 7}};
  const std::vector<At> other = {{2, 7}, {10, 10}, {11, 10}, {10, 11}, {3, 12}};
  const std::vector<Stone> engineBlack = PlayerFirst(CellOther, Alternate(CellOwn, engine, other));
  ASSERT_EQ(engineBlack.front().code, CellOther);
  const MovePair black = Search(GameRule::Renju, engineBlack);
  EXPECT_FALSE(Is(black, 7, 7));
  EXPECT_EQ(EvaluationRules.black, Player::One);
  test_support::NewGame(15);
  test_support::PlaceStones(engineBlack);
  EXPECT_FALSE(IsForbidden(CellAt(black.column, black.row), CellOwn));

  const std::vector<At> blackStones = {{4, 2}, {6, 2}, {5, 3}, {6, 3}, {11, 4}};
  const std::vector<At> white = {{8, 4}, {9, 4}, {10, 4}, {0, 14}};
  const std::vector<Stone> engineWhite =
      PlayerFirst(CellOwn, Alternate(CellOther, blackStones, white));
  ASSERT_EQ(engineWhite.front().code, CellOwn);
  const Searched renju = SearchProving(GameRule::Renju, engineWhite);
  EXPECT_TRUE(Is(renju.move, 7, 4));
  EXPECT_TRUE(renju.proved);

  // Two stones more for the opponent: no game, so the first stone is Black.
  std::vector<Stone> setUp = engineWhite;
  setUp.push_back({1, 1, CellOther});
  setUp.push_back({15, 1, CellOther});
  Search(GameRule::Renju, setUp);
  EXPECT_EQ(EvaluationRules.black, Player::One);
}

}  // namespace
}  // namespace tarvik
