// The evaluation search: iterative deepening over principal-variation
// alpha-beta, on the position on the board with the engine to move.
//
// Every position it enters is refreshed in the threat map; its moves are
// the candidate list as the threat filter leaves it, threat moves first
// (after the table's move and ahead of the killers), and below the root
// only the threat moves and the first QuietWidth others unless the filter
// pruned the list to forced answers. The filter's decided positions score
// as wins and losses by their distance. A position with a single answer is
// searched one ply deeper, and under freestyle a position at the horizon
// with a few forced answers is searched on, a ply or two. Else at the
// horizon a position scores by the static evaluation, or as a win when its
// side to move has a win by fours, and less a penalty when the side that
// waits has one.
#pragma once

#include <cstdint>

#include "mozek/search/score_table.h"
#include "mozek/types.h"

namespace tarvik {

// No aim: every iteration may start until the soft bound.
constexpr std::uint32_t NoAim = 0xFFFFFFFF;

// Where the search must stop. Times are ms after start on clock.
struct AlphaBetaBounds {
  std::uint64_t (*clock)();
  std::uint64_t start;
  std::uint32_t hardMs;   // stop at once past this
  std::uint32_t softMs;   // start no new iteration past this
  std::uint32_t nodeCap;  // stop once AlphaBetaNodes reaches this
  // Where a root of average trouble starts its last iteration, scaled by
  // what the root does (iteration_time.h), and when the search began (the
  // start of the span the aim scales).
  std::uint32_t aimMs = NoAim;
  std::uint32_t beganMs = 0;
};

// The longest principal variation the search records, root move included.
constexpr unsigned PvCapacity = 101;

struct AlphaBetaResult {
  std::uint16_t cell;  // the best root move
  int score;           // its score for the engine
  int depth;           // the last depth whose result it is
  // The score less the highest score, or upper bound on it, of the other
  // root moves the iteration searched: at most the true lead; large when it
  // searched one move alone.
  int lead;
  // The line the search expects from the root, cell first: cut short where
  // the table or the horizon ended it.
  std::uint16_t pv[PvCapacity];
  unsigned pvLength;
  // The root moves as the last iteration left them: the best first, then
  // the others in the order of the iteration before.
  std::uint16_t order[CandidateCapacity];
};

// Positions the search has evaluated, four-search positions included;
// counted on from whatever the caller set.
extern std::uint32_t AlphaBetaNodes;

// Called, when set, with the result after each completed iteration.
extern void (*IterationDone)(const AlphaBetaResult& result);

// Searches the root moves cells[0 .. count - 1] (count >= 1; the order is
// the first iteration's) until the bounds stop it or a root score is
// decided. With an aim, an iteration starts only before the point its
// root's trend allows, and never past the soft bound. restricted: the
// player the rule keeps off forbidden cells, or 0. The board ends as it was.
AlphaBetaResult SearchRootMoves(const std::uint16_t* cells, unsigned count, std::uint8_t restricted,
                                const AlphaBetaBounds& bounds);

}  // namespace tarvik
