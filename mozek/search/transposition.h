// The transposition table, and the walk that carries the search graph from
// one search to the next.
//
// A position's home slot comes from its hash values (HomeSlotOf): in the
// reference build it is the 22-bit PositionIndex itself. Positions that share
// a home slot form a chain running forward through the table; each slot's
// stamp carries the forward distance to the next slot of its chain:
//
//   slot     h        h+1      h+2      h+3
//          [ P1 ]   [ Q  ]   [ P2 ]   [ free ]     P1, P2: home slot h
//   link      2        0        0                   Q: home slot h+1
//             '----------------^
//
// A lookup walks the chain from the home slot to its end and compares the
// full 64-bit Key of every node it meets, so chains may run into each other
// (a lookup from h+1 finds Q first, then ends). A new entry goes into the
// first free slot after the chain's end, at most 127 slots ahead.
//
// TransStamp layout (16 bits): S + link, S = base count * 128 the search
// stamp of the search that wrote the slot (a board holds at most 400 stones,
// so 400 * 128 + 127 fits), link the distance to the next slot of the chain
// in bits 0-6 (0 at the end). A slot is live while its stamp is at least the
// current S; older slots read as free without being cleared. TransNode of a
// slot means something only while the slot is live.
//
// Rule of the engine: when no free slot lies within 127 slots of a chain's
// end, or the free slot would lie past the last slot, the position is not
// entered. Its node still joins the graph, it just cannot be found by
// another move order; nothing is written outside the table and every chain
// stays walkable. The fresh start clears every slot, the last (overflow)
// slot included, so that no slot of an earlier game can read as live.
#pragma once

#include <cstdint>

#include "mozek/search/capacity.h"

namespace tarvik {

// Home slots 0 .. TransHomeCount - 1, plus one slot that only takes probes
// running past the highest home slot: TransSlotCount and LastTransSlot are
// those of the default pool (capacity.h), TransHomeCount and LastSlotInUse
// those in effect.
constexpr std::uint32_t TransSlotCount = TransHomeSlots + 1;
constexpr std::uint32_t LastTransSlot = TransSlotCount - 1;
constexpr std::uint16_t TransLinkMask = 127;
constexpr std::uint32_t NoSlot = 0xFFFFFFFF;

extern std::uint32_t* TransNode;
extern std::uint16_t* TransStamp;
extern std::uint32_t TransHomeCount;

// Points the table at its arrays of homeSlots + 1 entries each (the store's
// region, node_store.h).
void SetTransTable(std::uint32_t* nodes, std::uint16_t* stamps, std::uint32_t homeSlots);

// The home slot of a position: its 22-bit PositionIndex with the top 10 bits
// of its PositionKey below, a 32-bit hash, scaled to the home slots. With
// 2^22 home slots (the reference build) that is PositionIndex exactly.
inline std::uint32_t HomeSlotOf(std::uint32_t index, std::uint64_t key) {
  const std::uint64_t hash = (static_cast<std::uint64_t>(index) << 10) | (key >> 54);
  return static_cast<std::uint32_t>((hash * TransHomeCount) >> 32);
}

// Result of a lookup: the node found, or NoNode with the place of a new
// entry: slot and distance d (the new entry goes into slot + d; d = 0 means
// slot itself is free). slot is NoSlot when no place is within reach.
struct TransPlace {
  std::uint32_t node;
  std::uint32_t slot;
  std::uint32_t distance;
};

// Every slot free (stamp 0).
void ClearTransTable();

// The node entered in the current search (stamp s) for the position with the
// given home slot (HomeSlotOf, below TransHomeCount) and PositionKey, or
// NoNode and the place where a new entry goes.
TransPlace LookupPosition(std::uint32_t home, std::uint64_t key, std::uint16_t stamp);

// Enters node at the place a lookup gave (nothing when it gave no place).
void EnterPosition(const TransPlace& place, std::uint32_t node, std::uint16_t stamp);

// Enters a node met by the walk at the end of the chain through its home
// slot, without comparing keys (the walk enters every node once).
void EnterWalkedNode(std::uint32_t node, std::uint16_t stamp);

// Re-rooting walk at the start of a search that carries the graph: stamps
// every node and edge reachable from RootNode with base count b, rebuilds
// their parent chains (one link per entering edge, ParentCount 0 before)
// and enters their positions in the table with stamp s. Gives the number of
// distinct nodes reached, the root included.
std::uint32_t RerootSearchGraph(std::uint16_t base, std::uint16_t stamp);

}  // namespace tarvik
