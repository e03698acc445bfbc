// The search graph store: nodes, edges, parent links and the update queue.
//
// The search builds a directed acyclic graph of positions. A node is one
// position; an edge leads from a node to the child made by one of its
// candidate moves; a parent link leads back from a child to one node that
// has an edge to it (a position reached by two move orders has two links).
//
//   RootNode
//      |
//      v      FirstEdge        EdgeNext
//    [ A ] -------------> e1 -----------> e2 ---> none
//                          | EdgeChild     | EdgeChild
//                          v               v
//                        [ B ]           [ C ]
//                          | e3            | e4
//                          v               v
//                        [ D ] <-----------'     one position, two move orders
//
//   parent chains (from FirstParent along ParentNext, one link per edge):
//     A (the root): none     B: A     C: A     D: B, then C
//
// Child i of a node (in edge-list order) belongs to its Candidates entry i.
// Parent chains are only appended to during a search; they let the update
// step carry changed numbers to every parent, and the re-rooting walk uses
// them as its stack.
//
// Nothing is ever freed. Every search has a base count B, the number of
// stones when it starts. The re-rooting walk stamps every node and edge
// still reachable from the new root with B; allocation hands out only nodes
// stamped below B and edges not stamped B, so everything the walk did not
// reach becomes free without being touched. Nodes made during a search keep
// their older stamps: the cap on a search's nodes protects them, since the
// cursor never comes round the whole pool within one search. A fresh start
// clears all stamps. Parent links are discarded at every search start and
// rebuilt by the walk for the reachable part.
//
// Rules of the engine beyond the plain store:
//   - New edges are stamped with B when handed out, so the edge cursor can
//     never hand out an edge of the current search again, however many
//     edges the search makes.
//   - The search stops before the parent-link store is full (each iteration
//     takes one link). Every edge made therefore has its link, so the walk
//     of the next search, which takes one link per edge it keeps, never runs
//     out of links either.
//   - The update queue is a ring of UpdateQueueSize entries. A push of a node that is
//     already waiting is dropped: the node will be recomputed anyway, after
//     every push made so far, and the numbers of a pass do not depend on the
//     order in which nodes are handled (each node ends as the function of
//     its children's final numbers). Should more distinct nodes wait at once
//     than the ring holds, the extra ones keep their Queued flag and a scan
//     of the pool hands them out once the ring runs empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "bcrt/checks.h"
#include "mozek/search/capacity.h"
#include "mozek/types.h"

namespace tarvik {

constexpr std::uint32_t NoEdge = 0xFFFFFFFF;
constexpr std::uint32_t NoLink = 0xFFFFFFFF;
constexpr std::uint32_t UpdateQueueMask = UpdateQueueSize - 1;
static_assert((UpdateQueueSize & UpdateQueueMask) == 0, "the queue ring wraps by its mask");

inline bool IsNoNode(std::uint32_t node) { return node >= NoNode; }

// Candidate cells, entries 1 .. CandidateLimit + 1, 9 bits each (every cell
// index is below 2^9): the low byte of entry i in low_[i - 1], its ninth bit
// as bit i - 1 of high_. The threat filter may add its block cell to a full
// list, hence the one entry more than CandidateLimit. Reads and writes like
// an array of cells.
class PackedCells {
 public:
  static constexpr unsigned Entries = CandidateLimit + 1;

  std::uint16_t Get(unsigned i) const {
    TARVIK_CHECK(i - 1 < Entries, "PackedCells entries run from 1 to Entries");
    return static_cast<std::uint16_t>(low_[i - 1] | ((High() >> (i - 1)) & 1) << 8);
  }
  void Set(unsigned i, std::uint16_t cell) {
    TARVIK_CHECK(i - 1 < Entries, "PackedCells entries run from 1 to Entries");
    low_[i - 1] = static_cast<std::uint8_t>(cell);
    const std::uint32_t bit = 1u << (i - 1);
    SetHigh((High() & ~bit) | ((cell >> 8) & 1u) << (i - 1));
  }
  // Entries 1 .. count from a plain list (entries from 1); later entries 0.
  void Assign(const std::uint16_t* list, unsigned count) {
    TARVIK_CHECK(count <= Entries, "a candidate list fits the Entries of PackedCells");
    std::memset(low_, 0, sizeof low_);
    std::uint32_t high = 0;
    for (unsigned i = 0; i < count; ++i) {
      const unsigned cell = list[i + 1];
      low_[i] = static_cast<std::uint8_t>(cell);
      high |= (cell >> 8) << i;  // a cell index has 9 bits
    }
    SetHigh(high);
  }

  class Ref {
   public:
    Ref(PackedCells& cells, unsigned i) : cells_(cells), i_(i) {}
    operator std::uint16_t() const { return cells_.Get(i_); }
    Ref& operator=(std::uint16_t cell) {
      cells_.Set(i_, cell);
      return *this;
    }

   private:
    PackedCells& cells_;
    unsigned i_;
  };
  std::uint16_t operator[](unsigned i) const { return Get(i); }
  Ref operator[](unsigned i) { return Ref(*this, i); }

 private:
  std::uint32_t High() const {
    std::uint32_t high;
    std::memcpy(&high, high_, sizeof high);
    return high;
  }
  void SetHigh(std::uint32_t high) { std::memcpy(high_, &high, sizeof high); }
  std::uint8_t low_[Entries];
  std::uint8_t high_[4];
};
static_assert(CellArraySize <= 1 << 9, "a cell index fits in 9 bits");
static_assert(PackedCells::Entries <= 32, "the ninth bits fit in one word");
static_assert(sizeof(PackedCells) == 33);

// One position of the search graph, 72 bytes. The first 24 hold everything
// the update step reads and writes: a parent reads of each child only its
// first 13 bytes (the numbers and Expanded), and a node's own pass needs its
// counts, best child and the heads of its child list and parent chain.
//
//   offset  size  field
//        0     4  ProofNumber      numbers in the encoding of numbers.h
//        4     4  DisproofNumber
//        8     4  BestChild        node at BestIndex, while BestIndex <= Expanded
//       12     1  Expanded         children made so far (= edges)
//       13     1  BestIndex        candidate to follow next (see below)
//       14     1  ThreatCount      the first ThreatCount candidates are threats
//       15     1  CandidateCount   moves the node may try
//       16     4  FirstEdge        first edge of the child list, or NoEdge
//       20     4  FirstParent      first link of the parent chain, or NoLink
//       24     8  Key              PositionKey of the position
//       32     4  HomeSlot         its home slot in the transposition table
//       36     1  Mover            side to move: 1 engine, 2 opponent
//       37     1  Queued           1 while waiting in the update queue
//       38    33  Candidates       cells, entries 1 .. 29, 9 bits each (below)
//       71     1  (padding)
//
// BestIndex: 1 .. Expanded names an existing child (BestChild);
// Expanded + 1 the next candidate not tried yet; 0 a node whose Mover lost
// at its creation, or that has no candidate at all: nothing to follow.
//
// Lists are appended at their end, found by walking them: a child list has
// at most CandidateLimit edges and the update step walks it right after;
// parent chains are short. The re-rooting walk needs no cursor of its own
// in the node (transposition.h).
//
// NodeStamp (base count of the latest walk that reached the node) lives in
// its own array beside the pool, so that clearing it is one small block
// write and allocation scans it densely.
struct alignas(8) SearchNode {
  std::uint32_t ProofNumber;
  std::uint32_t DisproofNumber;
  std::uint32_t BestChild;
  std::uint8_t Expanded;
  std::uint8_t BestIndex;
  std::uint8_t ThreatCount;
  std::uint8_t CandidateCount;
  std::uint32_t FirstEdge;
  std::uint32_t FirstParent;
  std::uint64_t Key;
  std::uint32_t HomeSlot;
  std::uint8_t Mover;
  std::uint8_t Queued;
  PackedCells Candidates;
};
static_assert(sizeof(SearchNode) == 72, "a node is 72 bytes");
static_assert(std::is_trivially_default_constructible_v<SearchNode>, "the pool is zero-filled");
static_assert(offsetof(SearchNode, Expanded) == 12 && offsetof(SearchNode, FirstParent) == 20);
static_assert(offsetof(SearchNode, Candidates) == 38);

// The stores live in one region sized at run time (SizeSearchStore); the
// arrays below point into it and hold StoreSize's counts of entries.
extern StoreLayout StoreSize;

extern SearchNode* NodePool;
extern std::uint16_t* NodeStamp;

// Edge store. EdgeChild[e] and EdgeNext[e] read as two parallel arrays but
// are the halves of one record, so a walk along a child list touches one
// cache line per edge. EdgeStamp is an array of its own, scanned densely by
// allocation and cleared in one block.
struct EdgeRecord {
  std::uint32_t Child;  // node the edge leads to
  std::uint32_t Next;   // next edge of the parent, or NoEdge
};
extern EdgeRecord* EdgeStore;

// One field of a store of records, indexed like an array of its own.
template <auto& Store, auto Field>
struct FieldView {
  std::uint32_t& operator[](std::uint32_t i) const { return Store[i].*Field; }
};
inline constexpr FieldView<EdgeStore, &EdgeRecord::Child> EdgeChild{};
inline constexpr FieldView<EdgeStore, &EdgeRecord::Next> EdgeNext{};
extern std::uint16_t* EdgeStamp;  // base count that protects it
extern std::uint32_t EdgeCursor;  // the edge handed out last

// Parent-link store: links 0 .. ParentCount - 1 belong to the current
// search. ParentNode[l] and ParentNext[l] are the halves of one record, as
// in the edge store.
struct LinkRecord {
  std::uint32_t Node;  // the parent node of the link
  std::uint32_t Next;  // next link of the same child, or NoLink
};
extern LinkRecord* LinkStore;
inline constexpr FieldView<LinkStore, &LinkRecord::Node> ParentNode{};
inline constexpr FieldView<LinkStore, &LinkRecord::Next> ParentNext{};
extern std::uint32_t ParentCount;

// Update queue: entries QueueHead .. QueueTail (counters; the entry of a
// counter is counter AND UpdateQueueMask) wait, first in, first out. Empty
// when QueueHead > QueueTail and no overflow is pending.
extern std::uint32_t UpdateQueue[UpdateQueueSize];
extern std::uint32_t QueueHead;
extern std::uint32_t QueueTail;
extern std::uint8_t QueueOverflow;  // 1: nodes flagged Queued wait outside the ring

extern std::uint32_t RootNode;    // node of the current position, or none
extern std::uint32_t NodeCursor;  // the node handed out last

// LastMoveThreat[p], p = 1, 2: 1 when player p's latest move on the line now
// on the board was a threat move of the node it was made from.
extern std::uint8_t LastMoveThreat[3];

// Fresh start: every stamp cleared, the transposition table emptied, node 0
// set up as the root of the position on the board (RootNode := 0).
void ClearSearchGraph();

// The highest base count written to a stamp since the last fresh start, kept
// in checked builds only (0 in the others), for the check of StartGraphAbove.
// Every stamp a search writes comes with an edge or a parent link: an
// iteration hands out an edge under its base before it enters a position in
// the table, and the walk stamps each node it links from before it links.
// A walk that keeps the root alone stamps that root and its slot only; a
// graph that then links to that node finds it childless, with no parent
// link of the old search, so it joins the new graph as a sound leaf.
extern std::uint16_t StampCeiling;

// A graph of its own without clearing anything: the root, of the position on
// the board with `mover` to move, is a node allocated under base count
// `base`. Sound only while `base` lies above every stamp written since the
// last fresh start: then every node, edge and table slot of earlier graphs
// reads as free. A base at or below StampCeiling stops a checked build: the
// graph would link to live nodes of an earlier one, whose parent chains no
// longer hold, and the update step would loop on them.
void StartGraphAbove(std::uint16_t base, std::uint8_t mover);

// The root set-up of both: RootNode := node, its fields for the position on
// the board, the queue empty and both LastMoveThreat flags 1.
void SetUpRoot(std::uint32_t node, std::uint8_t mover);

// A node stamped below base count b; the cursor moves past protected nodes.
std::uint32_t AllocateNode(std::uint16_t base);

// An edge not stamped b, appended to the parent's child list and stamped b.
// The caller sets its EdgeChild.
std::uint32_t AllocateEdge(std::uint16_t base, std::uint32_t parent);

// Appends a link naming parent to child's chain; a child that is new (or
// reached first by the walk) starts a new chain. The caller keeps
// ParentCount below StoreSize.links.
void AddParentLink(std::uint32_t child, std::uint32_t parent, bool childIsNew);

// Update queue: a pass starts with one node; TakeNode gives the next node to
// recompute, or NoNode when the pass is over. Push and take run several
// times per node of the search and are inline; the overflow paths are not.
void StartUpdates(std::uint32_t node);

// The ring ran empty: refills it from the nodes waiting outside it, if any;
// true when it then holds a node.
bool RefillUpdateQueue();

inline void PushNode(std::uint32_t node) {
  SearchNode& entry = NodePool[node];
  if (entry.Queued) return;
  entry.Queued = 1;
  if (QueueTail + 1 - QueueHead >= UpdateQueueSize) {
    QueueOverflow = 1;  // the node keeps its flag and waits outside the ring
    return;
  }
  ++QueueTail;
  UpdateQueue[QueueTail & UpdateQueueMask] = node;
}

inline std::uint32_t TakeNode() {
  if (QueueHead > QueueTail && !RefillUpdateQueue()) return NoNode;
  const std::uint32_t node = UpdateQueue[QueueHead & UpdateQueueMask];
  ++QueueHead;
  NodePool[node].Queued = 0;
  return node;
}

// Follows a stone of player p on cell c in the search graph: RootNode moves
// to the child already made for it, or becomes none.
void FollowMove(std::uint8_t player, std::uint16_t cell);

// Sizes the stores for a pool of `nodes` (SmallestPoolSize ..
// LargestPoolSize): gives back the region of the current size and takes one
// for the new size (with huge pages where granted); nothing when that size
// is in effect already. The kept graph is dropped and the stores start
// empty. With faultIn every page is written at once; else each page comes
// in when a search first touches it, inside that search's clock. When the
// system refuses the region, smaller pools are tried, down to a small one
// kept in the program itself. Gives the pool in effect. Never called while
// a game runs: only before its first search.
std::uint32_t SizeSearchStore(std::uint32_t nodes, bool faultIn);

// The stores of the default pool, faulted in, unless some size is in
// effect already.
void EnsureSearchStore();

// Per-game clears, run by ResetGame and TakeBack.
void ClearRootNode();     // RootNode := none
void ClearNodeStamps();   // every NodeStamp := 0
void ClearUpdateQueue();  // every UpdateQueue entry := 0

}  // namespace tarvik
