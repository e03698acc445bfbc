// The proof-number search over the graph of node_store.h: it tries to
// prove that the side to move at its root (the engine) wins. It chooses the
// move of the Proof search type, and serves the playing search as its
// solver (threat_solver.h).
//
// Every node's numbers speak for its own Mover (negamax form): ProofNumber
// is the smallest DisproofNumber among its options (children, and the next
// untried candidate), DisproofNumber the sum of its children's
// ProofNumbers plus one for every candidate not tried yet. Each iteration
// follows the best children from the root, expands one node by its next
// candidate and carries the changed numbers up through all parents.
//
// Rules of the engine beyond the plain algorithm:
//   - A child whose DisproofNumber is 0 (its Mover has lost) gives its
//     parent 0, never the quiet penalty: the parent is proved the moment one
//     of its moves wins. So no number is ever a flag over a zero count, a
//     ProofNumber is 0 exactly when the node is proved, and every node the
//     descent passes has finite, non-zero numbers on the side it is judged
//     by: decided nodes stay off the descent path.
//   - A node all of whose options are infinite but whose DisproofNumber is
//     finite (only lines ending on a full board, which count as infinite
//     both ways, make one) follows the child with the smallest non-zero
//     ProofNumber: that is where its disproof can still progress, and never
//     a decided node.
//   - A parent that has tried a quiet move sees a childless child through
//     the quiet penalty; when that child gets its first child, the parent
//     is recomputed even if the child's own numbers stay the same, so every
//     node's numbers always follow from its children.
//   - Sums saturate below the flag bits (numbers.h).
//   - The search stops before the parent-link store runs full.
//   - A search on the same stones as the one that built the graph starts
//     fresh: stamps must rise from one carried search to the next.
//   - Should the descent ever end on a node that cannot be expanded, the
//     search ends there instead of writing anything.
#pragma once

#include <cstdint>

#include "mozek/search/move_pair.h"
#include "mozek/search/search_limits.h"
#include "mozek/search/searcher.h"

namespace tarvik {

// What the running (or the last) search has done, for tests and benchmarks.
// SearchNodeCount: the nodes of the search, those the walk reached from the
// kept graph plus every node initialised since; nodeLimit applies to it.
extern std::uint32_t SearchNodeCount;
// SearchKeptNodes: the nodes the walk reached (0 after a fresh start). The
// search itself initialised SearchNodeCount - SearchKeptNodes nodes, the
// count newNodeLimit applies to.
extern std::uint32_t SearchKeptNodes;
// SearchExpansions: iterations, each a descent and one expansion, whether it
// made a node or linked a position already known.
extern std::uint32_t SearchExpansions;
// SearchStopped: the search was told to stop, rather than ending on a
// verdict at the root or a node limit: by the time check, the single-move
// check, a descent that found nothing to expand, or because with fewer than
// two stones on the board only the root is initialised.
extern bool SearchStopped;

// Iterations that only link a position already in the table make no node,
// and on a crowded board they can outnumber new nodes by ten to one. So,
// beside the checks at node counts, the time check alone runs once in this
// many iterations of any kind: a search never runs more than that many
// iterations, or CheckInterval node initialisations, past its last look at
// the clock.
constexpr std::uint32_t ClockIterations = 256;

// The full checks (time, then single move) run once in CheckInterval node
// initialisations, at the counts CheckOffset, CheckOffset + CheckInterval,
// and so on. The offset puts the first check of a fresh search early, after
// 200 nodes rather than 2048: a short budget, or a root left with a single
// open move, is noticed within the first few milliseconds of a search. The
// schedule decides where searches stop, and so the engine's moves.
constexpr std::uint32_t CheckInterval = 2048;
constexpr std::uint32_t CheckOffset = 200;

// The steps of a search, each on the module-level store; the search composes them.
// Node initialisation of a node whose position is on the board: candidates,
// filter and first numbers.
void InitialiseNode(std::uint32_t node);
// Recomputes one node's numbers and best choice from its children; true
// when ProofNumber or DisproofNumber changed.
bool RecomputeNode(std::uint32_t node);
// The update step: recomputes nodes from the queue until it is empty,
// pushing the parents of every node whose numbers changed.
void RunUpdates();
// The cell the search plays at the given root.
std::uint16_t ChooseMove(std::uint32_t root);

// The proof-number search, without the move choice: from the graph kept
// for the position on the board, or a fresh one, within timeLimit ms and
// the node limits; rootOnly initialises the root alone. The board ends as
// it was; RootNode is the searched root.
void RunProofSearch(const SearchLimits& limits, std::uint32_t timeLimit, bool rootOnly);

// The move the proof search plays at RootNode (after RunProofSearch).
MovePair ProofSearchMove();

// The Proof search type's move (think.h): the search from the kept graph
// within the budget, its choice and, when asked, its report. Gives (0, 0)
// for a full board.
SearchOutcome ThinkProof(const SearchLimits& limits, const MoveReport* report);

// The report's numbers and line from the graph of the given root, the
// move played first.
void DescribeProofRoot(SearchReport& report, std::uint32_t root, MovePair played);

// The proof-number search as a bounded solver: from the position on the
// board with `mover` to move (either player), in a graph of its own started
// under base count stampBase without clearing anything (StartGraphAbove),
// until the root is decided, the node limits bind or timeLimit ms pass.
// Gives 1 when the mover is proved to win, -1 when it is proved to lose, 0
// when neither is known. The single-move stop does not apply. The board ends
// as it was; SearchNodeCount holds the nodes the call initialised.
int SolveOnBoard(std::uint8_t mover, std::uint16_t stampBase, const SearchLimits& limits,
                 std::uint32_t timeLimit);

}  // namespace tarvik
