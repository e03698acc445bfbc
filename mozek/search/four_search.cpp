#include "mozek/search/four_search.h"

#include "dyno/pattern_classes.h"
#include "mozek/candidates/candidate_list.h"
#include "mozek/candidates/rule_threat_filter.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/position/board.h"
#include "mozek/position/stones.h"
#include "mozek/types.h"

namespace tarvik {

namespace {

// The filtered list of the side to move in the position on the board.
struct Filtered {
  std::uint16_t list[CandidateCapacity + 1];
  ThreatFilterResult result;
};

void FilterPosition(std::uint8_t mover, Filtered& out) {
  RefreshEvaluation();
  const std::uint16_t count = SelectCandidates(out.list, CellScoreSum);
  out.result = count == 0 ? ThreatFilterResult{0, 0, OutcomeUndecided}
                          : FilterForRule(out.list, count, mover, 1);
}

bool Attack(std::uint8_t attacker, int fours, std::uint32_t& nodes, std::uint32_t cap);

// After the attacker's four: the defender's forced block, then the attack
// goes on. True when the four wins.
bool Defend(std::uint8_t attacker, int fours, std::uint32_t& nodes, std::uint32_t cap) {
  if (nodes >= cap) return false;
  ++nodes;
  const std::uint8_t defender = Opponent(attacker);
  Filtered defence;
  FilterPosition(defender, defence);
  if (defence.result.outcome < 0) return true;  // cannot hold
  // A five of its own, or anything but the one block: not a four's answer.
  if (defence.result.outcome > 0 || defence.result.length != 1) return false;
  const std::uint32_t* attack = attacker == CellOwn ? CellScore1 : CellScore2;
  const std::uint16_t block = defence.list[1];
  if (attack[block] < Five) return false;
  PutStoneOnCell(block, defender);
  const bool won = Attack(attacker, fours, nodes, cap);
  RemoveLastStone();
  return won;
}

// Whether any empty cell would give the player a four or better. Every win
// the filter can find for the side to move (a five, two fours at once)
// lies on such a cell, so without one the attack fails whatever the list
// holds: a quiet position costs a scan of the map instead of a list.
bool HasFourCell(const std::uint32_t* own) {
  std::uint32_t best = 0;
  for (unsigned c = BoardWidth + 1u; c <= LastCell; ++c) best = own[c] > best ? own[c] : best;
  return best >= Four;
}

bool Attack(std::uint8_t attacker, int fours, std::uint32_t& nodes, std::uint32_t cap) {
  if (nodes >= cap) return false;
  ++nodes;
  RefreshEvaluation();
  if (!HasFourCell(attacker == CellOwn ? CellScore1 : CellScore2)) return false;
  Filtered moves;
  FilterPosition(attacker, moves);
  if (moves.result.outcome != OutcomeUndecided) return moves.result.outcome > 0;
  if (fours <= 0) return false;
  const std::uint32_t* own = attacker == CellOwn ? CellScore1 : CellScore2;
  // The values are read before any stone goes on: the list is fixed here.
  std::uint16_t cells[CandidateCapacity + 1];
  unsigned count = 0;
  for (unsigned i = 1; i <= moves.result.length; ++i) {
    if (own[moves.list[i]] >= Four) cells[count++] = moves.list[i];
  }
  for (unsigned i = 0; i < count; ++i) {
    PutStoneOnCell(cells[i], attacker);
    const bool won = Defend(attacker, fours - 1, nodes, cap);
    RemoveLastStone();
    if (won) return true;
    if (nodes >= cap) return false;
  }
  return false;
}

}  // namespace

bool FindFourWin(std::uint8_t attacker, int maxFours, std::uint32_t& nodes, std::uint32_t nodeCap) {
  return Attack(attacker, maxFours, nodes, nodeCap);
}

}  // namespace tarvik
