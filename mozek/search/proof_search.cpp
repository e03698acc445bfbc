#include "mozek/search/proof_search.h"

#include <algorithm>

#include "bcrt/clock.h"
#include "mozek/candidates/candidate_list.h"
#include "mozek/candidates/opening_moves.h"
#include "mozek/candidates/renju_filter.h"
#include "mozek/candidates/rule_threat_filter.h"
#include "mozek/candidates/threat_filter.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/position/board.h"
#include "mozek/position/forbidden.h"
#include "mozek/position/keys.h"
#include "mozek/position/stones.h"
#include "mozek/search/node_store.h"
#include "mozek/search/numbers.h"
#include "mozek/search/search_rules.h"
#include "mozek/search/single_move.h"
#include "mozek/search/transposition.h"
#include "mozek/types.h"

namespace tarvik {

std::uint32_t SearchNodeCount;
std::uint32_t SearchKeptNodes;
std::uint32_t SearchExpansions;
bool SearchStopped;

namespace {

// The values of the running search.
SearchLimits Limits;
// The smallest of the pool's cap, the node limit, and the kept nodes plus the limit
// on new nodes: the one bound on SearchNodeCount.
std::uint32_t NodeLimit;
std::uint16_t Base;       // MoveCount at the start
std::uint16_t StampBase;  // base count of the stamps: Base, or a solver's own
std::uint16_t Stamp;      // StampBase * 128
std::uint32_t TimeLimit;  // ms; 0 when no budget is computed
std::uint64_t StartTime;
std::uint16_t GraphBase;            // base count of the search that built the graph
std::uint32_t UncheckedIterations;  // iterations since the clock was last read
bool SingleMoveStop;                // the single-move check may end the search

// First numbers of a node, by what its candidate sources and the threat
// filter made of it.
enum FirstRow { Threats, QuietOnly, MoverWins, MoverLoses, OpenArea, NoCandidate };

struct FirstNumbers {
  std::uint32_t proof;
  std::uint32_t disproof;
  bool disproofIsCount;  // DisproofNumber := the node's CandidateCount
  std::uint8_t bestIndex;
};

constexpr FirstNumbers FirstNumberTable[] = {
    /* Threats     */ {1, 0, true, 1},
    /* QuietOnly   */ {QuietOne, 0, true, 1},
    /* MoverWins   */ {0, Infinity, false, 1},
    /* MoverLoses  */ {Infinity, 0, false, 0},
    /* OpenArea    */ {QuietOne, 0, true, 1},
    /* NoCandidate */ {Infinity, Infinity, false, 0},
};

// The stones of the path, put on one by one as the descent goes. The
// previous iteration's path is still on the board: while the new path
// follows it, its stones are kept; where the two part, the old stones above
// come off and the rest of the new path goes on. Board, MoveList and the
// keys (exclusive-or sums) end as after a full replay. A kept stone has the
// right code: movers alternate along every path, so equal cells at equal
// depths are equal stones.
class PathStones {
 public:
  PathStones() : depth_(Base), oldEnd_(MoveCount) {}

  void Place(std::uint8_t code, std::uint16_t cell) {
    ++depth_;
    if (depth_ <= oldEnd_) {
      if (MoveList[depth_] == cell) return;
      RemoveStonesAbove(static_cast<std::uint16_t>(depth_ - 1));
      oldEnd_ = 0;
    }
    PutStoneOnCell(cell, code);
  }

  // Takes off the old path's stones beyond the end of the new one.
  void End() const {
    if (depth_ < oldEnd_) RemoveStonesAbove(static_cast<std::uint16_t>(depth_));
  }

 private:
  unsigned depth_;   // stones on the board that belong to the new path
  unsigned oldEnd_;  // end of the old path while the new one follows it, else 0
};

// Where every option is infinite but the disproof sum is not, the child with
// the smallest non-zero ProofNumber (the earliest on ties).
void FollowUnsettledChild(SearchNode& node) {
  std::uint32_t best = 0xFFFFFFFF;
  unsigned i = 1;
  for (std::uint32_t e = node.FirstEdge; e != NoEdge; e = EdgeNext[e], ++i) {
    const std::uint32_t child = EdgeChild[e];
    const std::uint32_t proof = NodePool[child].ProofNumber;
    if (proof != 0 && proof < best) {
      best = proof;
      node.BestIndex = static_cast<std::uint8_t>(i);
      node.BestChild = child;
    }
  }
}

bool MayContinue() {
  const std::uint32_t proof = NodePool[RootNode].ProofNumber;
  return proof != 0 && !IsInfinite(proof) && SearchNodeCount < NodeLimit && !SearchStopped &&
         ParentCount < StoreSize.links;
}

bool TimeIsUp() { return Limits.clock() - StartTime >= TimeLimit; }

// The time check, then the single-move check; only while the root has fewer
// than two candidates, or on the CheckInterval schedule of node counts.
// Between those, the time check alone once in ClockIterations iterations.
void RunChecks() {
  const SearchNode& root = NodePool[RootNode];
  if (root.CandidateCount >= 2 && SearchNodeCount % CheckInterval != CheckOffset) {
    if (++UncheckedIterations >= ClockIterations) {
      UncheckedIterations = 0;
      if (TimeIsUp()) SearchStopped = true;
    }
    return;
  }
  UncheckedIterations = 0;
  if (TimeIsUp()) {
    SearchStopped = true;
    return;
  }
  RootMoveTally tally;
  for (std::uint32_t e = root.FirstEdge; e != NoEdge; e = EdgeNext[e]) {
    const SearchNode& child = NodePool[EdgeChild[e]];
    CountRootMove(tally, child.ProofNumber, child.DisproofNumber);
  }
  if (SingleMoveStop && OnlyOneMoveLeft(tally)) SearchStopped = true;
}

// A parent that has tried a quiet move sees a child without children through
// the quiet penalty. When that child gets its first child the parent's view
// of it changes even if the child's own numbers stay the same, so such
// parents are recomputed (after the child: the queue is first in, first out).
void PushPenalisingParents(std::uint32_t node) {
  for (std::uint32_t link = NodePool[node].FirstParent; link != NoLink; link = ParentNext[link]) {
    const std::uint32_t parent = ParentNode[link];
    if (NodePool[parent].Expanded > NodePool[parent].ThreatCount) PushNode(parent);
  }
}

// A node whose BestIndex does not name the next untried candidate cannot be
// expanded; with the rules above the descent never ends on one.
bool IsExpandable(const SearchNode& node) {
  return node.BestIndex == node.Expanded + 1u && node.Expanded < node.CandidateCount;
}

void RunIteration() {
  ++SearchExpansions;
  std::uint32_t x = RootNode;
  PathStones path;
  for (;;) {
    const SearchNode& node = NodePool[x];
    const unsigned best = node.BestIndex;
    if (best - 1u >= node.Expanded) break;  // 0, or no child to follow
    const std::uint8_t mover = node.Mover;
    const std::uint16_t cell = node.Candidates[best];
    const std::uint32_t next = node.BestChild;
    LastMoveThreat[mover] = best <= node.ThreatCount ? 1 : 0;
    path.Place(mover, cell);
    x = next;
  }
  SearchNode& parent = NodePool[x];
  if (!IsExpandable(parent)) {
    SearchStopped = true;
    return;
  }
  // The new position's table slot is fetched while the edge is made.
  path.Place(parent.Mover, parent.Candidates[parent.BestIndex]);
  path.End();
  const std::uint32_t home = HomeSlotOf(PositionIndex, PositionKey);
  __builtin_prefetch(&TransStamp[home]);
  __builtin_prefetch(&TransNode[home]);
  StartUpdates(x);
  if (parent.Expanded == 0) PushPenalisingParents(x);
  ++parent.Expanded;
  const std::uint32_t edge = AllocateEdge(StampBase, x);
  const TransPlace place = LookupPosition(home, PositionKey, Stamp);
  if (!IsNoNode(place.node)) {
    EdgeChild[edge] = place.node;
    AddParentLink(place.node, x, false);
  } else {
    const std::uint32_t made = AllocateNode(StampBase);
    EdgeChild[edge] = made;
    EnterPosition(place, made, Stamp);
    SearchNode& child = NodePool[made];
    child.Key = PositionKey;
    child.HomeSlot = home;
    child.Mover = Opponent(static_cast<std::uint8_t>(parent.Mover));
    AddParentLink(made, x, true);
    child.Expanded = 0;
    child.FirstEdge = NoEdge;
    child.Queued = 0;
    InitialiseNode(made);
  }
  RunUpdates();
  RunChecks();
}

// A fresh start, or the walk over the graph kept from the previous search.
void BeginSearch() {
  if (IsNoNode(RootNode) || Base <= GraphBase) {
    ClearSearchGraph();
    SearchKeptNodes = 0;
    InitialiseNode(RootNode);
    RunUpdates();
    RunChecks();
  } else {
    SearchKeptNodes = RerootSearchGraph(Base, Stamp);
    SearchNodeCount = SearchKeptNodes;
  }
  GraphBase = Base;
}

// Under renju, which player is Black, fixed for the whole search from the
// root, where the engine is to move. Black moves first, so with as many
// stones each the engine is Black, and with one stone fewer it is White;
// whatever order a BOARD block listed the stones in. Counts that no game
// gives leave it to the player of the first stone (the engine on an empty
// board).
void FixRenjuBlack() {
  if (!EvaluationRules.IsRenju()) return;
  const int own = StonesOf(CellOwn);
  const int other = MoveCount - own;
  const std::uint8_t first = MoveCount >= 1 ? Board[MoveList[1]] : CellOwn;
  const std::uint8_t black = own == other ? CellOwn : other == own + 1 ? CellOther : first;
  SetGameRules({GameRule::Renju, PlayerOfCode(black)});
}

// The threat filter by the rule in force.
ThreatFilterResult FilterList(std::uint16_t* list, std::uint16_t count, std::uint8_t mover) {
  return FilterForRule(list, count, mover, LastMoveThreat[mover]);
}

// The chosen cell, or under renju a cell Black may play when the chosen one
// is forbidden to Black on move (a root list never holds such a cell; this
// is the last guard). At the root the engine is on move: only when its
// stones are Black's can the cell be forbidden to it.
std::uint16_t LegalChoice(std::uint16_t cell) {
  const GameRules rules = EvaluationRules;
  if (!rules.IsRenju() || !rules.IsBlack(CellOwn) || Board[cell] != CellEmpty) return cell;
  if (!IsForbidden(cell, rules.BlackCode())) return cell;
  const std::uint16_t legal = FirstLegalBlackCell(rules.black);
  return legal != 0 ? legal : cell;
}

// Every node the search initialises adds one to SearchNodeCount, and the
// kept ones are counted once at the start: the limit on new nodes is a
// limit on SearchNodeCount, checked like the others before every iteration.
void BoundNewNodes(std::uint32_t newNodeLimit) {
  const std::uint64_t bound = static_cast<std::uint64_t>(SearchKeptNodes) + newNodeLimit;
  if (bound < NodeLimit) NodeLimit = static_cast<std::uint32_t>(bound);
}

}  // namespace

// The candidate sources and the filter work on a plain list; the node keeps
// the entries it may try, packed, or entry 1 alone when it may try none (the
// move of a root decided by its own initialisation). With no entry at all
// the board is full and the move is none.
void InitialiseNode(std::uint32_t index) {
  RefreshEvaluation();
  ++SearchNodeCount;
  SearchNode& node = NodePool[index];
  std::uint16_t list[CandidateCapacity + 1];
  std::uint16_t count =
      MoveCount == 1 ? RandomReplyMove(list) : SelectCandidates(list, CellScoreSum);
  std::uint16_t threats = 0;
  const bool listed = count > 0;
  FirstRow row;
  if (count == 0) {
    count = OpenAreaCandidates(list);
    row = count > 0 ? OpenArea : NoCandidate;
  } else {
    const ThreatFilterResult filtered = FilterList(list, count, node.Mover);
    count = filtered.length;
    threats = filtered.threats;
    if (filtered.outcome > 0) {
      row = MoverWins;
    } else if (filtered.outcome < 0) {
      row = MoverLoses;
    } else {
      row = threats > 0 ? Threats : QuietOnly;
    }
  }
  node.Candidates.Assign(list, count > 0 ? count : listed ? 1 : 0);
  node.CandidateCount = static_cast<std::uint8_t>(count);
  node.ThreatCount = static_cast<std::uint8_t>(threats);
  const FirstNumbers& first = FirstNumberTable[row];
  node.ProofNumber = first.proof;
  node.DisproofNumber = first.disproofIsCount ? count : first.disproof;
  node.BestIndex = first.bestIndex;
}

namespace {

// The numbers of one node from its children and its next untried candidate.
// The disproof sum gathers its counts and its flags apart, and saturates
// once at the end: the same as saturating after every term, since no term
// is negative. The untried candidates count one each and carry no flag.
[[gnu::always_inline]] inline bool Recompute(SearchNode& node) {
  const unsigned expanded = node.Expanded;
  const std::uint32_t untried = node.CandidateCount - expanded;
  std::uint32_t flags = 0;
  std::uint64_t count = untried;
  std::uint32_t proof = 0xFFFFFFFF;
  std::uint8_t bestIndex = node.BestIndex;
  std::uint32_t bestChild = node.BestChild;
  const std::uint32_t penalty = expanded > node.ThreatCount ? QuietFlag : 0;
  std::uint8_t i = 0;
  for (std::uint32_t e = node.FirstEdge; e != NoEdge;) {
    const EdgeRecord& edge = EdgeStore[e];
    const std::uint32_t childIndex = edge.Child;
    e = edge.Next;
    ++i;
    const SearchNode& child = NodePool[childIndex];
    const std::uint32_t childProof = child.ProofNumber;
    flags |= childProof;
    count += childProof & CountMask;
    std::uint32_t v = child.DisproofNumber;
    if (child.Expanded == 0 && v != 0) v |= penalty;
    if (v < proof) {
      proof = v;
      bestIndex = i;
      bestChild = childIndex;
    }
  }
  const std::uint32_t disproof =
      (flags & FlagMask) | static_cast<std::uint32_t>(std::min<std::uint64_t>(count, CountLimit));
  if (untried != 0) {
    const std::uint32_t v = expanded >= node.ThreatCount ? QuietOne : 1;
    if (v < proof) {
      proof = v;
      bestIndex = static_cast<std::uint8_t>(expanded + 1);
    }
  }
  node.BestIndex = bestIndex;
  node.BestChild = bestChild;
  if (IsInfinite(proof) && !IsInfinite(disproof) && disproof != 0) FollowUnsettledChild(node);
  const bool changed = proof != node.ProofNumber || disproof != node.DisproofNumber;
  node.ProofNumber = proof;
  node.DisproofNumber = disproof;
  return changed;
}

}  // namespace

bool RecomputeNode(std::uint32_t index) { return Recompute(NodePool[index]); }

void RunUpdates() {
  for (std::uint32_t index = TakeNode(); !IsNoNode(index); index = TakeNode()) {
    SearchNode& node = NodePool[index];
    if (!Recompute(node)) continue;
    for (std::uint32_t link = node.FirstParent; link != NoLink;) {
      const LinkRecord& record = LinkStore[link];
      link = record.Next;
      PushNode(record.Node);
    }
  }
}

// P-best: the first child with the largest ProofNumber above 0 (the
// opponent's proof number after the move: infinite first, then flagged, then
// the largest count). Failing that, D-best: the first child with the largest
// DisproofNumber count above 0. Failing both, candidate 1.
std::uint16_t ChooseMove(std::uint32_t index) {
  const SearchNode& root = NodePool[index];
  unsigned proofBest = 0, disproofBest = 0;
  std::uint32_t proofValue = 0, disproofValue = 0;
  unsigned i = 1;
  for (std::uint32_t e = root.FirstEdge; e != NoEdge; e = EdgeNext[e], ++i) {
    const SearchNode& child = NodePool[EdgeChild[e]];
    if (child.ProofNumber > proofValue) {
      proofValue = child.ProofNumber;
      proofBest = i;
    }
    const std::uint32_t disproof = child.DisproofNumber & CountMask;
    if (disproof > disproofValue) {
      disproofValue = disproof;
      disproofBest = i;
    }
  }
  const unsigned chosen = proofBest ? proofBest : disproofBest ? disproofBest : 1;
  return root.Candidates[chosen];
}

namespace {

// The state every search starts from: the limits, the counts and the clock.
void StartSearchState(const SearchLimits& limits, std::uint32_t timeLimit,
                      std::uint16_t stampBase) {
  Limits = limits;
  NodeLimit = std::min(limits.nodeLimit, StoreSize.nodeCap);
  TimeLimit = timeLimit;
  Base = MoveCount;
  StampBase = stampBase;
  Stamp = static_cast<std::uint16_t>(StampBase * 128);
  SearchNodeCount = 0;
  SearchExpansions = 0;
  SearchStopped = false;
  UncheckedIterations = 0;
  StartTime = Limits.clock();
  ParentCount = 0;
}

}  // namespace

void RunProofSearch(const SearchLimits& limits, std::uint32_t timeLimit, bool rootOnly) {
  StartSearchState(limits, timeLimit, MoveCount);
  SingleMoveStop = true;
  FixRenjuBlack();
  BeginSearch();
  BoundNewNodes(limits.newNodeLimit);
  if (rootOnly) SearchStopped = true;
  while (MayContinue()) RunIteration();
  RemoveStonesAbove(Base);  // the path's stones off: back to the root position
}

int SolveOnBoard(std::uint8_t mover, std::uint16_t stampBase, const SearchLimits& limits,
                 std::uint32_t timeLimit) {
  StartSearchState(limits, timeLimit, stampBase);
  SingleMoveStop = false;
  SearchKeptNodes = 0;
  StartGraphAbove(stampBase, mover);
  InitialiseNode(RootNode);
  RunUpdates();
  BoundNewNodes(limits.newNodeLimit);
  while (MayContinue()) RunIteration();
  RemoveStonesAbove(Base);
  const SearchNode& root = NodePool[RootNode];
  return root.ProofNumber == 0 ? 1 : root.DisproofNumber == 0 ? -1 : 0;
}

MovePair ProofSearchMove() { return CellMove(LegalChoice(ChooseMove(RootNode))); }

namespace {

std::uint32_t ReportNumber(std::uint32_t number) {
  return IsInfinite(number) ? ReportInfinity : number & CountMask;
}

}  // namespace

// The proof search's root: its numbers, and the line from the move played
// along the best children of the graph, each node's next candidate last.
void DescribeProofRoot(SearchReport& report, std::uint32_t root, MovePair played) {
  const SearchNode& node = NodePool[root];
  report.hasNumbers = true;
  report.proofNumber = ReportNumber(node.ProofNumber);
  report.disproofNumber = ReportNumber(node.DisproofNumber);
  if (played.column != 0) {
    const std::uint16_t cell = CellAt(played.column, played.row);
    AppendMove(report, cell);
    std::uint32_t next = NoNode;
    unsigned i = 1;
    for (std::uint32_t e = node.FirstEdge; e != NoEdge; e = EdgeNext[e], ++i) {
      if (node.Candidates[i] == cell) next = EdgeChild[e];
    }
    while (!IsNoNode(next) && report.pvLength < ReportPvCapacity) {
      const SearchNode& at = NodePool[next];
      const unsigned best = at.BestIndex;
      if (best == 0 || best > at.CandidateCount) break;
      AppendMove(report, at.Candidates[best]);
      next = best <= at.Expanded ? at.BestChild : NoNode;
    }
  }
  if (node.ProofNumber == 0 || node.DisproofNumber == 0) {
    report.verdict = node.ProofNumber == 0 ? ReportVerdict::Win : ReportVerdict::Loss;
    report.distance = static_cast<int>(report.pvLength);
  }
}

SearchOutcome ThinkProof(const SearchLimits& limits, const MoveReport* report) {
  // The first move of a game and the reply to the first stone initialise
  // the root only and take no time.
  const bool rootOnly = MoveCount < 2;
  RunProofSearch(limits, rootOnly ? 0 : limits.timeBudget(), rootOnly);
  const MovePair move = ProofSearchMove();
  if (report != nullptr) {
    SearchReport line = StartReport(*report, SearchType::Proof, SearchNodeCount - SearchKeptNodes);
    DescribeProofRoot(line, RootNode, move);
    limits.report(line);
  }
  return {move, SearchNodeCount};
}

}  // namespace tarvik
