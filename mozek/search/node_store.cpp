#include "mozek/search/node_store.h"

#include <cstring>

#include "bcrt/checks.h"
#include "bcrt/large_table.h"
#include "mozek/position/keys.h"
#include "mozek/search/transposition.h"

namespace tarvik {

StoreLayout StoreSize;
SearchNode* NodePool;
std::uint16_t* NodeStamp;

EdgeRecord* EdgeStore;
std::uint16_t* EdgeStamp;
std::uint32_t EdgeCursor;

LinkRecord* LinkStore;
std::uint32_t ParentCount;

std::uint32_t UpdateQueue[UpdateQueueSize];
std::uint32_t QueueHead = 1;
std::uint32_t QueueTail;
std::uint8_t QueueOverflow;

// None until the first search: a search asked for before any START starts
// from a fresh root instead of following node 0 of an empty pool.
std::uint32_t RootNode = NoNode;
std::uint32_t NodeCursor;
std::uint8_t LastMoveThreat[3];
std::uint16_t StampCeiling;

namespace {

void RaiseStampCeiling(std::uint16_t base) {
  if constexpr (CheckedBuild) {
    if (base > StampCeiling) StampCeiling = base;
  }
}

}  // namespace

// The root's HomeSlot is set although the root is not entered in the table:
// a later walk that starts from this very node then finds its true slot.
void ClearSearchGraph() {
  EdgeCursor = StoreSize.edges - 1;
  ClearNodeStamps();
  std::memset(EdgeStamp, 0, StoreSize.edges * sizeof *EdgeStamp);
  ClearTransTable();
  StampCeiling = 0;
  NodeCursor = 0;
  SetUpRoot(0, CellOwn);
}

void StartGraphAbove(std::uint16_t base, std::uint8_t mover) {
  TARVIK_CHECK(base > StampCeiling, "a graph started above the others lies above every stamp");
  SetUpRoot(AllocateNode(base), mover);
}

void SetUpRoot(std::uint32_t node, std::uint8_t mover) {
  RootNode = node;
  SearchNode& root = NodePool[node];
  root.FirstParent = NoLink;
  root.Mover = mover;
  root.Expanded = 0;
  root.FirstEdge = NoEdge;
  root.Key = PositionKey;
  root.HomeSlot = HomeSlotOf(PositionIndex, PositionKey);
  root.Queued = 0;
  QueueHead = 1;
  QueueTail = 0;
  QueueOverflow = 0;
  LastMoveThreat[CellOwn] = 1;
  LastMoveThreat[CellOther] = 1;
}

// A search hands out at most StoreSize.nodeCap nodes together with those its walk
// reached, so the cursor never comes back to a node of the same search.
std::uint32_t AllocateNode(std::uint16_t base) {
  std::uint32_t steps = 0;
  do {
    NodeCursor = NodeCursor + 1 == StoreSize.nodes ? 0 : NodeCursor + 1;
    TARVIK_CHECK(++steps <= StoreSize.nodes, "the pool holds a node the search may take");
  } while (NodeStamp[NodeCursor] >= base);
  return NodeCursor;
}

std::uint32_t AllocateEdge(std::uint16_t base, std::uint32_t parent) {
  std::uint32_t steps = 0;
  do {
    EdgeCursor = EdgeCursor + 1 == StoreSize.edges ? 0 : EdgeCursor + 1;
    TARVIK_CHECK(++steps <= StoreSize.edges, "the edge store holds an edge the search may take");
  } while (EdgeStamp[EdgeCursor] == base);
  const std::uint32_t edge = EdgeCursor;
  EdgeStamp[edge] = base;
  RaiseStampCeiling(base);
  EdgeNext[edge] = NoEdge;
  std::uint32_t* end = &NodePool[parent].FirstEdge;
  while (*end != NoEdge) end = &EdgeNext[*end];
  *end = edge;
  return edge;
}

void AddParentLink(std::uint32_t child, std::uint32_t parent, bool childIsNew) {
  TARVIK_CHECK(ParentCount < StoreSize.links, "the search stops before the parent links run out");
  RaiseStampCeiling(NodeStamp[parent]);  // the walk's base: it stamps parents first
  const std::uint32_t link = ParentCount++;
  ParentNode[link] = parent;
  ParentNext[link] = NoLink;
  std::uint32_t* end = &NodePool[child].FirstParent;
  if (!childIsNew) {
    while (*end != NoLink) end = &ParentNext[*end];
  }
  *end = link;
}

void StartUpdates(std::uint32_t node) {
  QueueHead = 0;
  QueueTail = 0;
  QueueOverflow = 0;
  UpdateQueue[0] = node;
  NodePool[node].Queued = 1;
}

namespace {

// The ring ran empty while flagged nodes wait outside it: hand the ring as
// many of them as it holds, in pool order; a later refill takes the rest.
void RefillFromPool() {
  QueueOverflow = 0;
  for (std::uint32_t node = 0; node < StoreSize.nodes; ++node) {
    if (!NodePool[node].Queued) continue;
    if (QueueTail + 1 - QueueHead >= UpdateQueueSize) {
      QueueOverflow = 1;
      return;
    }
    ++QueueTail;
    UpdateQueue[QueueTail & UpdateQueueMask] = node;
  }
}

}  // namespace

bool RefillUpdateQueue() {
  if (!QueueOverflow) return false;
  RefillFromPool();
  return QueueHead <= QueueTail;
}

void FollowMove(std::uint8_t player, std::uint16_t cell) {
  if (IsNoNode(RootNode) || NodePool[RootNode].Mover != player) {
    RootNode = NoNode;
    return;
  }
  const SearchNode& node = NodePool[RootNode];
  std::uint32_t edge = node.FirstEdge;
  for (unsigned i = 1; i <= node.Expanded; ++i, edge = EdgeNext[edge]) {
    if (node.Candidates[i] != cell) continue;
    LastMoveThreat[player] = i <= node.ThreatCount ? 1 : 0;
    RootNode = EdgeChild[edge];
    return;
  }
  RootNode = NoNode;
}

namespace {

// The pool of last resort, for a system that refuses even the smallest
// region: small enough to cost nothing where it is not used.
constexpr std::uint32_t ReservePoolSize = 4096;
alignas(StorePage) unsigned char ReserveRegion[StoreBytes(LayoutOfPool(ReservePoolSize))];

void* Region;  // the region of StoreSize, when it is not ReserveRegion
std::uint64_t RegionBytes;

// The next array of `count` entries of T in the region, from *cursor, which
// moves on by the array's bytes rounded to pages (as StoreBytes counts them).
template <typename T>
T* Carve(unsigned char*& cursor, std::uint64_t count) {
  T* array = reinterpret_cast<T*>(cursor);
  cursor += PageRound(count * sizeof(T));
  return array;
}

void PointInto(unsigned char* region, const StoreLayout& layout) {
  unsigned char* cursor = region;
  NodePool = Carve<SearchNode>(cursor, layout.nodes);
  NodeStamp = Carve<std::uint16_t>(cursor, layout.nodes);
  EdgeStore = Carve<EdgeRecord>(cursor, layout.edges);
  EdgeStamp = Carve<std::uint16_t>(cursor, layout.edges);
  LinkStore = Carve<LinkRecord>(cursor, layout.links);
  const std::uint64_t slots = std::uint64_t{layout.homeSlots} + 1;
  SetTransTable(Carve<std::uint32_t>(cursor, slots), Carve<std::uint16_t>(cursor, slots),
                layout.homeSlots);
  TARVIK_CHECK(static_cast<std::uint64_t>(cursor - region) == StoreBytes(layout),
               "the arrays fill the region as StoreBytes counts it");
  StoreSize = layout;
}

}  // namespace

std::uint32_t SizeSearchStore(std::uint32_t nodes, bool faultIn) {
  TARVIK_CHECK(nodes >= SmallestPoolSize && nodes <= LargestPoolSize,
               "a pool between the smallest and the largest");
  if (StoreSize.nodes == nodes) return nodes;
  ReleaseLargeRegion(Region, RegionBytes);
  Region = nullptr;
  RegionBytes = 0;
  RootNode = NoNode;
  for (std::uint32_t tried = nodes; tried >= SmallestPoolSize; tried /= 2) {
    const StoreLayout layout = LayoutOfPool(tried);
    const std::uint64_t bytes = StoreBytes(layout);
    if (bytes != static_cast<std::size_t>(bytes)) continue;
    Region = AcquireLargeRegion(static_cast<std::size_t>(bytes));
    if (Region == nullptr) continue;
    RegionBytes = bytes;
    PointInto(static_cast<unsigned char*>(Region), layout);
    if (faultIn) PrepareLargeTable(Region, static_cast<std::size_t>(bytes));
    return tried;
  }
  PointInto(ReserveRegion, LayoutOfPool(ReservePoolSize));
  std::memset(ReserveRegion, 0, sizeof ReserveRegion);
  return ReservePoolSize;
}

void EnsureSearchStore() {
  if (StoreSize.nodes == 0) SizeSearchStore(NodePoolSize, true);
}

void ClearRootNode() { RootNode = NoNode; }

void ClearNodeStamps() {
  if (StoreSize.nodes != 0) std::memset(NodeStamp, 0, StoreSize.nodes * sizeof *NodeStamp);
}

void ClearUpdateQueue() { std::memset(UpdateQueue, 0, sizeof UpdateQueue); }

}  // namespace tarvik
