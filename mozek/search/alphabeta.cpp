#include "mozek/search/alphabeta.h"

#include <algorithm>

#include "mozek/candidates/candidate_list.h"
#include "mozek/candidates/rule_threat_filter.h"
#include "mozek/evaluation/position_score.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/position/keys.h"
#include "mozek/position/stones.h"
#include "mozek/search/four_search.h"
#include "mozek/search/iteration_time.h"
#include "mozek/search/score_table.h"
#include "mozek/types.h"

namespace tarvik {

std::uint32_t AlphaBetaNodes;
void (*IterationDone)(const AlphaBetaResult& result);

namespace {

constexpr int Infinite = WinScore + 1;
constexpr int MaxPly = PvCapacity - 1;
constexpr int MaxDepth = 60;
// Quiet moves searched beyond the threat moves below the root.
constexpr unsigned QuietWidth = 12;
// The horizon's searches for a win by fours: fours each, and positions.
constexpr int LeafFours = 10;
constexpr std::uint32_t LeafFourNodes = 80;
// What a win by fours of the side that waits costs the side to move.
constexpr int WaitingFourWinPenalty = 1200;
// A side that must answer a threat and has at most ForcedAnswers answers
// searches them past the horizon, down to ForcedPlies[rule] plies beyond
// it: the evaluation is read once the threat is met, not while it stands.
// Measured against an outside engine, it gained in freestyle and lost in
// exact five; renju showed nothing.
constexpr unsigned ForcedAnswers = 4;
constexpr int ForcedPlies[] = {2, 0, 0};  // by GameRule
static_assert(sizeof ForcedPlies / sizeof ForcedPlies[0] == 3, "one entry per rule");
// The clock is read once in this many positions.
constexpr std::uint32_t ClockInterval = 128;

AlphaBetaBounds Bounds;
bool Stopped;
std::uint8_t Restricted;
// The depth past which forced answers are no longer searched on: minus the
// rule's ForcedPlies.
int ForcedFloor;
std::uint32_t NextClockCheck;
std::uint16_t Killers[MaxPly + 1][2];
// Whether the move made at ply p was a threat move of its position.
std::uint8_t MoveWasThreat[MaxPly + 1];
// The best line found from ply p on (the triangular scheme): Pv[p][p ..].
std::uint16_t Pv[MaxPly + 2][MaxPly + 2];
unsigned PvLength[MaxPly + 2];

// The line of ply p: cell, then the line of ply p + 1.
void RecordPv(int ply, std::uint16_t cell) {
  Pv[ply][ply] = cell;
  const unsigned next = PvLength[ply + 1];
  std::copy(&Pv[ply + 1][ply + 1], &Pv[ply + 1][ply + 1] + (next - (ply + 1)), &Pv[ply][ply + 1]);
  PvLength[ply] = next;
}

bool MustStop() {
  if (Stopped) return true;
  if (AlphaBetaNodes >= Bounds.nodeCap) {
    Stopped = true;
  } else if (AlphaBetaNodes >= NextClockCheck) {
    NextClockCheck = AlphaBetaNodes + ClockInterval;
    Stopped = Bounds.clock() - Bounds.start >= Bounds.hardMs;
  }
  return Stopped;
}

// The horizon: a win by fours for the side to move, else the evaluation,
// less the penalty when the other side has such a win.
int Horizon(std::uint8_t mover, int ply) {
  const int stand = PositionScore(mover, Restricted);
  const std::uint32_t cap = std::min(Bounds.nodeCap, AlphaBetaNodes + LeafFourNodes);
  if (FindFourWin(mover, LeafFours, AlphaBetaNodes, cap)) return WinScore - ply - 2 * LeafFours;
  const std::uint32_t otherCap = std::min(Bounds.nodeCap, AlphaBetaNodes + LeafFourNodes);
  if (FindFourWin(Opponent(mover), LeafFours, AlphaBetaNodes, otherCap)) {
    return stand - WaitingFourWinPenalty;
  }
  return stand;
}

// The moves of a position in search order.
struct OrderedMoves {
  std::uint16_t cell[CandidateCapacity + 1];
  std::uint8_t threat[CandidateCapacity + 1];
  unsigned count = 0;
};

// Table move, threat moves, killers, the rest in list order; below the root
// cut to the threat moves and QuietWidth others unless the list is forced.
void OrderMoves(const std::uint16_t* list, const ThreatFilterResult& filtered, bool forced,
                std::uint16_t tableMove, int ply, OrderedMoves& out) {
  const unsigned length = filtered.length;
  std::uint8_t taken[CandidateCapacity + 1] = {};
  auto take = [&](unsigned i) {
    taken[i] = 1;
    out.cell[out.count] = list[i];
    out.threat[out.count] = i <= filtered.threats;
    ++out.count;
  };
  for (unsigned i = 1; i <= length; ++i) {
    if (list[i] == tableMove) take(i);
  }
  for (unsigned i = 1; i <= filtered.threats; ++i) {
    if (!taken[i]) take(i);
  }
  for (const std::uint16_t killer : Killers[ply]) {
    for (unsigned i = filtered.threats + 1; i <= length; ++i) {
      if (!taken[i] && list[i] == killer) take(i);
    }
  }
  for (unsigned i = filtered.threats + 1; i <= length; ++i) {
    if (!taken[i]) take(i);
  }
  if (!forced) {
    const unsigned limit = std::max(1u, static_cast<unsigned>(filtered.threats)) + QuietWidth;
    out.count = std::min(out.count, limit);
  }
}

int Search(std::uint8_t mover, int depth, int alpha, int beta, int ply) {
  PvLength[ply] = static_cast<unsigned>(ply);
  if (MustStop()) return 0;
  ++AlphaBetaNodes;
  RefreshEvaluation();
  std::uint16_t list[CandidateCapacity + 1];
  const std::uint16_t found = SelectCandidates(list, CellScoreSum);
  if (found == 0) return 0;  // a full board
  const std::uint8_t lastThreat = ply >= 2 ? MoveWasThreat[ply - 2] : 1;
  const ThreatFilterResult filtered = FilterForRule(list, found, mover, lastThreat);
  if (filtered.outcome > 0) return WinScore - ply - filtered.outcome;
  if (filtered.outcome < 0) return -(WinScore - ply + filtered.outcome);
  if (ply >= MaxPly) return PositionScore(mover, Restricted);
  const bool forced = filtered.length < found;
  const bool single = filtered.length == 1;
  const bool goesOn =
      forced && (single || (depth > ForcedFloor && filtered.length <= ForcedAnswers));
  if (depth <= 0 && !goesOn) return Horizon(mover, ply);

  const std::uint64_t key = ScoreKey(PositionKey, mover);
  std::uint16_t tableMove = 0;
  if (const ScoreEntry* entry = ProbeScore(key)) {
    tableMove = entry->move;
    if (entry->depth >= depth) {
      const int stored = ScoreFromTable(entry->score, ply);
      if (entry->bound == ScoreBound::Exact ||
          (entry->bound == ScoreBound::Lower && stored >= beta) ||
          (entry->bound == ScoreBound::Upper && stored <= alpha)) {
        return stored;
      }
    }
  }

  OrderedMoves moves;
  OrderMoves(list, filtered, forced, tableMove, ply, moves);
  const int next = single ? std::max(depth, 1) - 1 + (depth > 0) : depth - 1;
  const std::uint8_t opponent = Opponent(mover);
  const int startAlpha = alpha;
  int best = -Infinite;
  std::uint16_t bestMove = 0;
  for (unsigned k = 0; k < moves.count; ++k) {
    const std::uint16_t cell = moves.cell[k];
    PutStoneOnCell(cell, mover);
    MoveWasThreat[ply] = moves.threat[k];
    int score;
    if (k == 0) {
      score = -Search(opponent, next, -beta, -alpha, ply + 1);
    } else {
      score = -Search(opponent, next, -alpha - 1, -alpha, ply + 1);
      if (score > alpha && score < beta) score = -Search(opponent, next, -beta, -alpha, ply + 1);
    }
    RemoveLastStone();
    if (Stopped) return 0;
    if (score <= best) continue;
    best = score;
    bestMove = cell;
    if (score <= alpha) continue;
    alpha = score;
    if (alpha < beta) {
      RecordPv(ply, cell);
      continue;
    }
    if (!moves.threat[k] && Killers[ply][0] != cell) {
      Killers[ply][1] = Killers[ply][0];
      Killers[ply][0] = cell;
    }
    break;
  }
  const ScoreBound bound = best <= startAlpha ? ScoreBound::Upper
                           : best >= beta     ? ScoreBound::Lower
                                              : ScoreBound::Exact;
  StoreScore(key, depth, ScoreToTable(best, ply), bound, bestMove);
  return best;
}

}  // namespace

AlphaBetaResult SearchRootMoves(const std::uint16_t* cells, unsigned count, std::uint8_t restricted,
                                const AlphaBetaBounds& bounds) {
  Bounds = bounds;
  Stopped = false;
  Restricted = restricted;
  ForcedFloor = -ForcedPlies[static_cast<int>(EvaluationRules.rule)];
  NextClockCheck = AlphaBetaNodes;
  std::fill(&Killers[0][0], &Killers[0][0] + 2 * (MaxPly + 1), std::uint16_t{0});
  AgeScoreTable();
  std::uint16_t order[CandidateCapacity + 1] = {};
  count = std::min<unsigned>(count, CandidateCapacity);
  std::copy(cells, cells + count, order);
  AlphaBetaResult result{};
  result.cell = order[0];
  result.pv[0] = order[0];
  result.pvLength = 1;
  std::copy(order, order + count, result.order);
  // The latest start of the next iteration, and the root's trend so far.
  std::uint32_t nextStart = Bounds.softMs;
  RootWatch watch(count);
  for (int depth = 1; depth <= MaxDepth; ++depth) {
    if (depth > 1 && Bounds.clock() - Bounds.start >= nextStart) break;
    int alpha = -Infinite;
    int second = -Infinite;  // the highest score, or bound on it, of the other moves
    unsigned best = 0;
    unsigned searched = 0;
    std::uint16_t line[PvCapacity];
    unsigned lineLength = 0;
    for (unsigned k = 0; k < count; ++k) {
      PutStoneOnCell(order[k], CellOwn);
      MoveWasThreat[0] = 1;
      int score;
      if (k == 0) {
        score = -Search(CellOther, depth - 1, -Infinite, -alpha, 1);
      } else {
        score = -Search(CellOther, depth - 1, -alpha - 1, -alpha, 1);
        if (score > alpha && !Stopped) score = -Search(CellOther, depth - 1, -Infinite, -alpha, 1);
      }
      RemoveLastStone();
      if (Stopped) break;
      ++searched;
      if (score > alpha) {
        second = alpha;
        alpha = score;
        best = k;
        line[0] = order[k];
        lineLength = PvLength[1];
        std::copy(&Pv[1][1], &Pv[1][1] + (lineLength - 1), line + 1);
      } else {
        second = std::max(second, score);
      }
    }
    // A stopped iteration counts once its first move is done: a later move
    // that became best has beaten it.
    if (searched == 0) break;
    std::rotate(order, order + best, order + best + 1);
    result.cell = order[0];
    result.score = alpha;
    result.depth = depth;
    result.lead = alpha - second;
    std::copy(line, line + lineLength, result.pv);
    result.pvLength = lineLength;
    std::copy(order, order + count, result.order);
    if (IterationDone != nullptr) IterationDone(result);
    if (Stopped || alpha > WinBound || alpha < -WinBound) break;
    if (Bounds.aimMs == NoAim) continue;
    watch.Note(depth > 1 && best != 0, alpha, result.lead);
    nextStart = NextIterationStart(watch.Trend(), Bounds.beganMs, Bounds.aimMs, Bounds.softMs);
  }
  return result;
}

}  // namespace tarvik
