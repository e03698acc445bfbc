#include "mozek/search/transposition.h"

#include <cstring>

#include "bcrt/checks.h"
#include "mozek/search/node_store.h"

namespace tarvik {

std::uint32_t* TransNode;
std::uint16_t* TransStamp;
// Those of the default pool until the stores are sized: a home slot has its
// value before any table exists.
std::uint32_t TransHomeCount = TransHomeSlots;

namespace {
std::uint32_t LastSlotInUse = LastTransSlot;  // the overflow slot of the table in effect
}  // namespace

void SetTransTable(std::uint32_t* nodes, std::uint16_t* stamps, std::uint32_t homeSlots) {
  TransNode = nodes;
  TransStamp = stamps;
  TransHomeCount = homeSlots;
  LastSlotInUse = homeSlots;
}

void ClearTransTable() {
  std::memset(TransStamp, 0, (std::size_t{LastSlotInUse} + 1) * sizeof *TransStamp);
}

namespace {

// The first slot at distance 1 .. 127 after the chain's end slot that is free
// for the current search, within the table; NoSlot when there is none.
TransPlace PlaceAfter(std::uint32_t end, std::uint16_t stamp) {
  for (std::uint32_t d = 1; d <= TransLinkMask && end + d <= LastSlotInUse; ++d) {
    if (TransStamp[end + d] < stamp) return {NoNode, end, d};
  }
  return {NoNode, NoSlot, 0};
}

}  // namespace

TransPlace LookupPosition(std::uint32_t home, std::uint64_t key, std::uint16_t stamp) {
  TARVIK_CHECK(home < TransHomeCount, "a lookup starts at a home slot");
  std::uint32_t slot = home;
  if (TransStamp[slot] < stamp) return {NoNode, slot, 0};
  for (;;) {
    const std::uint32_t node = TransNode[slot];
    if (NodePool[node].Key == key) return {node, slot, 0};
    const std::uint32_t link = TransStamp[slot] & TransLinkMask;
    if (link == 0) return PlaceAfter(slot, stamp);
    slot += link;
  }
}

void EnterPosition(const TransPlace& place, std::uint32_t node, std::uint16_t stamp) {
  if (place.slot == NoSlot) return;
  TARVIK_CHECK(place.slot + place.distance <= LastSlotInUse, "a new entry lies inside the table");
  TransStamp[place.slot] = static_cast<std::uint16_t>(stamp + place.distance);
  TransNode[place.slot + place.distance] = node;
  TransStamp[place.slot + place.distance] = stamp;
}

void EnterWalkedNode(std::uint32_t node, std::uint16_t stamp) {
  std::uint32_t slot = NodePool[node].HomeSlot;
  while (TransStamp[slot] > stamp) slot += TransStamp[slot] & TransLinkMask;
  if (TransStamp[slot] < stamp) {
    EnterPosition({NoNode, slot, 0}, node, stamp);
  } else {
    EnterPosition(PlaceAfter(slot, stamp), node, stamp);
  }
}

// Depth-first over the reachable graph. The walk's stack is the parent
// chains themselves: while a node is being walked its chain holds exactly
// one link, the one naming the node the walk came from (a second link could
// only come from below it, and every move adds a stone, so there are no
// cycles). That link's Next, NoLink otherwise, keeps meanwhile the edge
// where the walk goes on in the parent; it is reset on the way back. A node
// met again is finished already; it only gains a link.
std::uint32_t RerootSearchGraph(std::uint16_t base, std::uint16_t stamp) {
  const std::uint32_t root = RootNode;
  SearchNode& r = NodePool[root];
  NodeStamp[root] = base;
  TransStamp[r.HomeSlot] = stamp;
  TransNode[r.HomeSlot] = root;
  std::uint32_t count = 1;
  r.FirstParent = NoLink;
  std::uint32_t current = root;
  std::uint32_t next = r.FirstEdge;  // the current node's next edge to visit
  for (;;) {
    if (next == NoEdge) {
      if (current == root) return count;
      const std::uint32_t link = NodePool[current].FirstParent;
      current = ParentNode[link];
      next = ParentNext[link];
      ParentNext[link] = NoLink;
      continue;
    }
    const std::uint32_t edge = next;
    next = EdgeNext[edge];
    EdgeStamp[edge] = base;
    const std::uint32_t child = EdgeChild[edge];
    if (NodeStamp[child] < base) {
      AddParentLink(child, current, true);
      ParentNext[NodePool[child].FirstParent] = next;
      EnterWalkedNode(child, stamp);
      NodeStamp[child] = base;
      ++count;
      current = child;
      next = NodePool[child].FirstEdge;
    } else {
      AddParentLink(child, current, false);
    }
  }
}

}  // namespace tarvik
