/*
 * Turns short stone lists into root positions on the shared game state, runs the evaluation search
 * or the threat solver on them, and checks what comes back. The board, the move count and the node
 * counter are globals, so a position has to be set up before a search, a line check or a solver
 * call. The functions that place trial stones take them off again before returning.
 */
#include "alphabeta_support.h"

#include <algorithm>
#include <sstream>

#include "mozek/candidates/candidate_list.h"
#include "mozek/candidates/rule_threat_filter.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/position/board.h"
#include "mozek/position/stones.h"
#include "mozek/search/node_store.h"
#include "mozek/search/search_limits.h"
#include "mozek/search/think.h"
#include "mozek/search/threat_solver.h"

namespace tarvik::test_support {

namespace {

std::uint64_t NoClock() { return 0; }

// Nodes of one solver call: its answers for the tests' positions come well
// within them.
constexpr std::uint32_t SolverNodes = 60000;

}  // namespace

// Copies the list without a bounds check, so cells needs room for CandidateCapacity entries.
unsigned SetUpRoot(GameRule rule, const TwoSides& position, std::uint16_t* cells, int size) {
  NewGame(size);
  // Black moves first: with as many stones each the engine is Black.
  const bool engineBlack = position.engine.size() == position.other.size();
  SetGameRules({rule, engineBlack ? Player::One : Player::Two});
  if (engineBlack) {
    PlaceAlternately(CellOwn, position.engine, position.other);
  } else {
    PlaceAlternately(CellOther, position.other, position.engine);
  }
  RefreshEvaluation();
  // The moves start at index 1, hence the extra slot and the shifted copy.
  std::uint16_t list[CandidateCapacity + 1];
  const unsigned count = SelectCandidates(list, CellScoreSum);
  std::copy(list + 1, list + 1 + count, cells);
  return count;
}

std::vector<Spot> Spots(const char* text) {
  std::vector<Spot> spots;
  std::istringstream in(text);
  Spot spot;
  char comma;
  while (in >> spot.x >> comma >> spot.y) spots.push_back(spot);
  return spots;
}

TwoSides FromGame(const std::vector<Spot>& played) {
  TwoSides sides;
  // Nine stones give parity 1: the engine gets the four at odd indices and the other side five,
  // which SetUpRoot reads as the engine being White.
  const std::size_t engineParity = played.size() % 2;
  for (std::size_t i = 0; i < played.size(); ++i) {
    (i % 2 == engineParity ? sides.engine : sides.other).push_back(played[i]);
  }
  return sides;
}

const TwoSides Quiet = {{{9, 9}, {7, 10}, {11, 7}, {4, 7}, {12, 11}, {8, 12}},
                        {{8, 8}, {9, 6}, {6, 9}, {11, 10}, {5, 5}, {10, 12}}};
const TwoSides GameMiddle = FromGame(Spots("7,7 7,5 7,6 9,5 6,5 9,6 8,7 9,8 9,7"));

AlphaBetaResult SearchWithCap(const std::uint16_t* cells, unsigned count, std::uint32_t cap) {
  AlphaBetaNodes = 0;
  // The clock stands at its start value, so no time bound is ever reached and only cap can end the
  // search early.
  const AlphaBetaBounds bounds{NoClock, 0, 1u << 30, 1u << 30, cap};
  return SearchRootMoves(cells, count, RestrictedPlayer(), bounds);
}

std::string CheckLine(const AlphaBetaResult& result) {
  std::string fault;
  if (result.pvLength == 0 || result.pvLength > PvCapacity) return "a line of no length";
  if (result.pv[0] != result.cell) fault = "the line does not start with the move";
  const std::uint16_t stones = MoveCount;
  for (unsigned k = 0; k < result.pvLength && fault.empty(); ++k) {
    const std::uint16_t cell = result.pv[k];
    // The range is tested first, so a bad cell never indexes Board.
    if (cell <= BoardWidth || cell > LastCell || Board[cell] != CellEmpty) {
      fault = "move " + std::to_string(k) + " is not on an empty cell";
    } else {
      PutStoneOnCell(cell, k % 2 == 0 ? CellOwn : CellOther);
    }
  }
  // Also takes back the moves played before a fault ended the loop.
  RemoveStonesAbove(stones);
  return fault;
}

int SolverVerdict(std::uint8_t mover) {
  ClearSearchGraph();
  StartSolverCalls(MoveCount);
  std::uint32_t used = 0;
  return SolveForMover(mover, SolverNodes, SearchLimits{}, NoTimeLimit(), used);
}

bool ProvedLost(std::uint16_t cell) {
  PutStoneOnCell(cell, CellOwn);
  // The opponent is the mover here, so a positive verdict is its win; an unknown 0 does not count
  // as proved.
  const int verdict = SolverVerdict(CellOther);
  RemoveLastStone();
  return verdict > 0;
}

}  // namespace tarvik::test_support
