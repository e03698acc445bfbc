#include "mozek/search/four_search.h"

#include "mozek/evaluation/threat_map.h"
#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "mozek/position/stones.h"
#include "mozek/search/four_reading.h"
#include "mozek/search/four_table.h"
#include "mozek/types.h"

namespace tarvik {

namespace {

FourResult Attack(std::uint8_t attacker, int fours, std::uint32_t& nodes, std::uint32_t cap);

// After the attacker's four: the defender's forced block, then the attack
// goes on.
FourResult Defend(std::uint8_t attacker, int fours, std::uint32_t& nodes, std::uint32_t cap) {
  if (nodes >= cap) return FourResult::Cut;
  ++nodes;
  RefreshEvaluation();
  FourMoves defence;
  ReadDefence(attacker, defence);
  if (defence.verdict != FourVerdict::Moves) {
    return defence.verdict == FourVerdict::Won ? FourResult::Win : FourResult::Fail;
  }
  PutStoneOnCell(defence.cell[0], Opponent(attacker));
  const FourResult result = Attack(attacker, fours, nodes, cap);
  RemoveLastStone();
  return result;
}

// The attacker to move. A result the table holds for the position counts
// as the one position it is; every result found is stored.
FourResult Attack(std::uint8_t attacker, int fours, std::uint32_t& nodes, std::uint32_t cap) {
  if (nodes >= cap) return FourResult::Cut;
  const std::uint32_t allowance = cap - nodes;
  ++nodes;
  const std::uint64_t key = FourKey(PositionKey, attacker);
  const FourResult known = ProbeFour(key, fours, allowance);
  if (known != FourResult::None) return known;
  RefreshEvaluation();
  FourMoves moves;
  ReadAttack(attacker, moves);
  if (moves.verdict != FourVerdict::Moves) {
    // Decided by the position alone, whatever the budget.
    const FourResult result =
        moves.verdict == FourVerdict::Won ? FourResult::Win : FourResult::Fail;
    StoreFour(key, result == FourResult::Win ? 0 : AnyFours, result, allowance);
    return result;
  }
  FourResult result = FourResult::Fail;
  if (fours > 0) {
    // The moves are read before any stone goes on: the list is fixed here.
    for (unsigned i = 0; i < moves.count; ++i) {
      PutStoneOnCell(moves.cell[i], attacker);
      const FourResult line = Defend(attacker, fours - 1, nodes, cap);
      RemoveLastStone();
      // Out of positions, the next line is cut off at once.
      if (line == FourResult::Win || line == FourResult::Cut) {
        result = line;
        break;
      }
    }
  }
  StoreFour(key, fours, result, allowance);
  return result;
}

}  // namespace

bool FindFourWin(std::uint8_t attacker, int maxFours, std::uint32_t& nodes, std::uint32_t nodeCap) {
  return Attack(attacker, maxFours, nodes, nodeCap) == FourResult::Win;
}

}  // namespace tarvik
