// Sizes of the search stores, all derived here from the node capacity.
//
// Two builds share one source. The reference build (the default) has a pool
// of 1,048,576 nodes and the store sizes that go with it. The tournament
// build (CMake option TARVIK_TOURNAMENT) has a larger pool for the long
// thinking times of tournaments, and every other store scales with it. Below
// the reference cap both builds make the same decisions: capacities only
// decide where a search has to stop, never what it does before.
//
// The stores are sized at run time, once per game at most (node_store.h):
// the pool is the build's default unless a memory limit asks for another,
// from SmallestPoolSize to the build's LargestPoolSize (PoolForMemory). The
// constants below are those of the default pool, the one the tests and the
// benchmarks run with.
//
//   store            reference     tournament          why
//   nodes            2^20          NodePoolSize        the pool
//   "no node"        2^20          LargestPoolSize     any index >= every pool
//   iteration cap    2^20 - 1      NodePoolSize - 1    walk + new nodes fit
//   parent links     1.25 * pool - 1                   one per edge in use
//   edges            2 * pool      = parent links      one link per edge
//   home slots       4 * pool      2 * pool            table load <= 1/2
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
// search that fills the default pool peaks at 137 MiB (reference) and
// 322 MiB (tournament): the maximum resident size by /usr/bin/time -v on
// Linux. Under a memory limit the peak stays some 7 MiB below it.
#pragma once

#include <cstdint>

namespace tarvik {

#ifdef TARVIK_TOURNAMENT
constexpr bool TournamentBuild = true;
constexpr std::uint32_t NodePoolSize = 3000000;
constexpr std::uint32_t LargestPoolSize = 1u << 24;  // 16,777,216 nodes, some 1.7 GiB
#else
constexpr bool TournamentBuild = false;
constexpr std::uint32_t NodePoolSize = 1u << 20;  // 1,048,576 nodes
constexpr std::uint32_t LargestPoolSize = NodePoolSize;
#endif

// The least pool the engine plays with, whatever the memory limit says.
constexpr std::uint32_t SmallestPoolSize = 1u << 16;

// Node indices run from 0 to the pool's size - 1; NoNode and every value
// above it stand for no node, in a pool of any size.
constexpr std::uint32_t NoNode = LargestPoolSize;

// The sizes of the stores that go with a pool of `nodes` nodes.
struct StoreLayout {
  std::uint32_t nodes;
  // The iteration cap of a search: the nodes its walk reached and the nodes
  // it makes together stay below the pool, so the cursor never comes back to
  // a node of the same search.
  std::uint32_t nodeCap;
  // A search takes one parent link for every edge it keeps or makes: one per
  // node, and a quarter of the pool again for positions with a second
  // parent. The search stops before the store runs full.
  std::uint32_t links;
  // Every edge in use holds a parent link, so a store with as many edges as
  // links always has a free edge. The reference build keeps two per node.
  std::uint32_t edges;
  // Home slots of the transposition table: four per node in the reference
  // build (the 22-bit PositionIndex at its default pool), two per node in
  // the tournament build, which keeps the load at one half and the chains
  // short. The table has one slot more, for probes past the last home slot.
  std::uint32_t homeSlots;
};

constexpr StoreLayout LayoutOfPool(std::uint32_t nodes) {
  const std::uint32_t links = nodes + nodes / 4 - 1;
  return {nodes, nodes - 1, links, TournamentBuild ? links : 2 * nodes,
          (TournamentBuild ? 2 : 4) * nodes};
}

constexpr StoreLayout DefaultLayout = LayoutOfPool(NodePoolSize);
constexpr std::uint32_t NodeCap = DefaultLayout.nodeCap;
constexpr std::uint32_t ParentLinkCapacity = DefaultLayout.links;
constexpr std::uint32_t EdgeStoreSize = DefaultLayout.edges;
constexpr std::uint32_t TransHomeSlots = DefaultLayout.homeSlots;

// The stores of one layout in one region, each array starting on a page.
constexpr std::uint64_t StorePage = 4096;
constexpr std::uint64_t PageRound(std::uint64_t bytes) {
  return (bytes + StorePage - 1) / StorePage * StorePage;
}
constexpr std::uint64_t StoreBytes(const StoreLayout& layout) {
  const std::uint64_t slots = std::uint64_t{layout.homeSlots} + 1;
  return PageRound(std::uint64_t{layout.nodes} * 72) + PageRound(std::uint64_t{layout.nodes} * 2) +
         PageRound(std::uint64_t{layout.edges} * 8) + PageRound(std::uint64_t{layout.edges} * 2) +
         PageRound(std::uint64_t{layout.links} * 8) + PageRound(slots * 4) + PageRound(slots * 2);
}

// What the process holds beside the stores, at its peak: the pattern
// indexes and the score table (12 MiB), program, stack and small tables
// (about 3 MiB), the store region's rounding to whole huge pages (up to
// 2 MiB) and a margin of 5 MiB for what the system adds.
constexpr std::uint64_t OtherMemoryBytes = 22ull << 20;

struct PoolChoice {
  std::uint32_t nodes;
  // The limit lies below what the smallest pool needs: the engine takes
  // that pool anyway, and says so.
  bool belowLeast;
};

// The pool for a memory limit in bytes: the build's default when there is
// no limit (0), else the largest pool, up to the build's largest, whose
// stores and the rest of the process fit in the limit. So the default pool
// is taken only where it fits, and a larger one where the limit allows.
constexpr PoolChoice PoolForMemory(std::uint64_t limitBytes) {
  if (limitBytes == 0) return {NodePoolSize, false};
  const auto fits = [limitBytes](std::uint32_t nodes) {
    return OtherMemoryBytes + StoreBytes(LayoutOfPool(nodes)) <= limitBytes;
  };
  if (!fits(SmallestPoolSize)) return {SmallestPoolSize, true};
  // The bytes grow with the pool: the largest pool that fits, by bisection.
  std::uint32_t low = SmallestPoolSize, high = LargestPoolSize;
  while (low < high) {
    const std::uint32_t middle = low + (high - low + 1) / 2;
    if (fits(middle)) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return {low, false};
}

// The update queue is a ring with a fallback for overflow (node_store.h); its
// size does not depend on the pool.
constexpr std::uint32_t UpdateQueueSize = 1u << 16;  // 65,536 entries

static_assert(!TournamentBuild || NodePoolSize > (1u << 20), "the tournament pool is larger");
static_assert(SmallestPoolSize <= NodePoolSize && NodePoolSize <= LargestPoolSize);
static_assert(TournamentBuild || (EdgeStoreSize == 1u << 21 && TransHomeSlots == 1u << 22),
              "the reference build's stores are those it always had");
static_assert(LayoutOfPool(LargestPoolSize).homeSlots >= 2ull * LargestPoolSize,
              "two home slots per node at least");
static_assert(LayoutOfPool(SmallestPoolSize).edges >= LayoutOfPool(SmallestPoolSize).links,
              "a free edge for every link");
static_assert(static_cast<std::uint64_t>(LayoutOfPool(LargestPoolSize).homeSlots) + 128 <
                  (1ull << 32),
              "slot indices");

}  // namespace tarvik
