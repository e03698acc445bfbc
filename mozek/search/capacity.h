// Sizes of the search stores, all derived here from the node capacity.
//
// Two builds share one source. The reference build (the default) has a pool
// of 1,048,576 nodes and the store sizes that go with it. The tournament
// build (CMake option TARVIK_TOURNAMENT) has a larger pool for the long
// thinking times of tournaments, and every other store scales with it. Below
// the reference cap both builds make the same decisions: capacities only
// decide where a search has to stop, never what it does before.
//
//   store            reference     tournament          why
//   nodes            2^20          NodePoolSize        the pool
//   "no node"        2^20          NodePoolSize        any index >= pool
//   iteration cap    2^20 - 1      NodePoolSize - 1    walk + new nodes fit
//   parent links     1.25 * pool - 1                   one per edge in use
//   edges            2^21          = parent links      one link per edge
//   home slots       2^22          2 * NodePoolSize    table load <= 1/2
//
// Node and edge cursors wrap by comparison, not by a mask, so the pool need
// not be a power of two. Node indices are 32-bit fields throughout. The
// transposition stamp (base count * 128 plus a 7-bit link) and the number
// encoding do not depend on the pool.
//
// Bytes per node across the stores (node 72, node stamp 2, edges 10 each,
// links 8 each, table slots 6 each): 128 in the reference build, 108.5 in
// the tournament build, so 128 MiB and 310 MiB of stores. With the two 4 MiB
// pattern indexes (freestyle, and the other rules'), the evaluation search's
// 4 MiB score table and about 3 MiB of program, stack and small tables, a
// search that fills the pool peaks at 143 MiB (reference) and 326 MiB
// (tournament): the maximum resident size by /usr/bin/time -v on Linux.
#pragma once

#include <cstdint>

namespace tarvik {

#ifdef TARVIK_TOURNAMENT
constexpr bool TournamentBuild = true;
constexpr std::uint32_t NodePoolSize = 3000000;
#else
constexpr bool TournamentBuild = false;
constexpr std::uint32_t NodePoolSize = 1u << 20;  // 1,048,576 nodes
#endif

// Node indices run from 0 to NodePoolSize - 1; NoNode and every value above
// it stand for no node.
constexpr std::uint32_t NoNode = NodePoolSize;

// The iteration cap of a search: the nodes its walk reached and the nodes it
// makes together stay below the pool, so the cursor never comes back to a
// node of the same search.
constexpr std::uint32_t NodeCap = NodePoolSize - 1;

// A search takes one parent link for every edge it keeps or makes: one per
// node, and a quarter of the pool again for positions with a second parent.
// The search stops before the store runs full.
constexpr std::uint32_t ParentLinkCapacity = NodePoolSize + NodePoolSize / 4 - 1;

// Every edge in use holds a parent link, so a store with as many edges as
// links always has a free edge. The reference build keeps its 2^21.
constexpr std::uint32_t EdgeStoreSize = TournamentBuild ? ParentLinkCapacity : 1u << 21;

// Home slots of the transposition table: four per node in the reference
// build (the 22-bit PositionIndex), two per node in the tournament build,
// which keeps the load at one half and the chains short.
constexpr std::uint32_t TransHomeSlots = TournamentBuild ? 2 * NodePoolSize : 1u << 22;

// The update queue is a ring with a fallback for overflow (node_store.h); its
// size does not depend on the pool.
constexpr std::uint32_t UpdateQueueSize = 1u << 16;  // 65,536 entries

static_assert(!TournamentBuild || NodePoolSize > (1u << 20), "the tournament pool is larger");
static_assert(TransHomeSlots >= 2ull * NodePoolSize, "two home slots per node at least");
static_assert(EdgeStoreSize >= ParentLinkCapacity, "a free edge for every link");
static_assert(static_cast<std::uint64_t>(TransHomeSlots) + 128 < (1ull << 32), "slot indices");

}  // namespace tarvik
