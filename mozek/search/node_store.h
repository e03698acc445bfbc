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

#include "mozek/search/capacity.h"
#include "mozek/types.h"

namespace tarvik {

constexpr std::uint32_t NoEdge = 0xFFFFFFFF;
constexpr std::uint32_t NoLink = 0xFFFFFFFF;
constexpr std::uint32_t UpdateQueueMask = UpdateQueueSize - 1;
static_assert((UpdateQueueSize & UpdateQueueMask) == 0, "the queue ring wraps by its mask");

inline bool IsNoNode(std::uint32_t node) { return node >= NoNode; }

// One position of the search graph. 128 bytes, aligned to cache lines: the
// first line holds everything the descent and the update step read (numbers,
// counts, best child, list heads and the first candidates); the second the
// rest of the candidates and the fields of allocation, lookup and the walk.
//
//   offset  size  field
//        0     4  ProofNumber      numbers in the encoding of numbers.h
//        4     4  DisproofNumber
//        8     4  BestChild        node at BestIndex, while BestIndex <= Expanded
//       12     4  FirstEdge        first edge of the child list, or NoEdge
//       16     4  LastEdge         last edge, where the next one is appended
//       20     4  FirstParent      first link of the parent chain, or NoLink
//       24     4  LastParent       last link of the chain, where links append
//       28     2  Mover            side to move: 1 engine, 2 opponent
//       30     2  CandidateCount   moves the node may try
//       32     2  ThreatCount      the first ThreatCount candidates are threats
//       34     2  BestIndex        candidate to follow next (see below)
//       36     1  Expanded         children made so far (= edges)
//       37     1  Queued           1 while waiting in the update queue
//       38    58  Candidates       cells, entries 1 .. CandidateLimit (0 unused)
//       96     8  Key              PositionKey of the position
//      104     4  HomeSlot         PositionIndex: home slot in the table
//      108     4  WalkEdge         next edge still to visit by the walk
//      112    16  (spare)
//
// BestIndex: 1 .. Expanded names an existing child (BestChild);
// Expanded + 1 the next candidate not tried yet; 0 a node whose Mover lost
// at its creation, or that has no candidate at all: nothing to follow.
//
// Candidates holds CandidateLimit (28) entries from 1, not the 50 of a
// general candidate list: every candidate source writes at most
// CandidateLimit entries and nothing reads past them.
//
// NodeStamp (base count of the latest walk that reached the node) lives in
// its own array beside the pool, so that clearing it is one small block
// write and allocation scans it densely.
struct alignas(64) SearchNode {
  std::uint32_t ProofNumber;
  std::uint32_t DisproofNumber;
  std::uint32_t BestChild;
  std::uint32_t FirstEdge;
  std::uint32_t LastEdge;
  std::uint32_t FirstParent;
  std::uint32_t LastParent;
  std::uint16_t Mover;
  std::uint16_t CandidateCount;
  std::uint16_t ThreatCount;
  std::uint16_t BestIndex;
  std::uint8_t Expanded;
  std::uint8_t Queued;
  std::uint16_t Candidates[CandidateLimit + 1];
  std::uint64_t Key;
  std::uint32_t HomeSlot;
  std::uint32_t WalkEdge;
};
static_assert(sizeof(SearchNode) == 128, "a node is two cache lines");
static_assert(offsetof(SearchNode, Candidates) == 38);
static_assert(offsetof(SearchNode, Key) == 96);

extern SearchNode NodePool[NodePoolSize];
extern std::uint16_t NodeStamp[NodePoolSize];

// Edge store, three parallel arrays.
extern std::uint32_t EdgeChild[EdgeStoreSize];  // node the edge leads to
extern std::uint32_t EdgeNext[EdgeStoreSize];   // next edge of the parent, or NoEdge
extern std::uint16_t EdgeStamp[EdgeStoreSize];  // base count that protects it
extern std::uint32_t EdgeCursor;                // the edge handed out last

// Parent-link store: links 0 .. ParentCount - 1 belong to the current search.
extern std::uint32_t ParentNode[ParentLinkCapacity];
extern std::uint32_t ParentNext[ParentLinkCapacity];  // next link, or NoLink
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

// A node stamped below base count b; the cursor moves past protected nodes.
std::uint32_t AllocateNode(std::uint16_t base);

// An edge not stamped b, appended to the parent's child list and stamped b.
// The caller sets its EdgeChild.
std::uint32_t AllocateEdge(std::uint16_t base, std::uint32_t parent);

// Appends a link naming parent to child's chain; a child that is new (or
// reached first by the walk) starts a new chain. The caller keeps
// ParentCount below ParentLinkCapacity.
void AddParentLink(std::uint32_t child, std::uint32_t parent, bool childIsNew);

// Update queue: a pass starts with one node; TakeNode gives the next node to
// recompute, or NoNode when the pass is over.
void StartUpdates(std::uint32_t node);
void PushNode(std::uint32_t node);
std::uint32_t TakeNode();

// Follows a stone of player p on cell c in the search graph: RootNode moves
// to the child already made for it, or becomes none.
void FollowMove(std::uint8_t player, std::uint16_t cell);

// Per-game clears, run by ResetGame and TakeBack.
void ClearRootNode();     // RootNode := none
void ClearNodeStamps();   // every NodeStamp := 0
void ClearUpdateQueue();  // every UpdateQueue entry := 0

}  // namespace tarvik
