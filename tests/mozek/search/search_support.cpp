/*
 * Builds small search graphs by hand, checks a graph against a recount, and sets up positions for
 * the search tests. All of it works on the engine's global pools and board, so tests share that
 * state and a position is placed only after a game has been started. Hand-built nodes come first,
 * then the edges that join them. The recount walks the edges down from a root and compares what it
 * finds with the parent links, counts, stamps and numbers stored in the nodes.
 */
#include "search_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "dyno/pattern_classes.h"
#include "mozek/candidates/candidate_list.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "mozek/search/node_store.h"
#include "mozek/search/numbers.h"
#include "mozek/search/proof_search.h"
#include "mozek/search/think.h"

namespace tarvik::test_support {

void NewGame(int size) {
  InitHashKeys();
  // Protocol coordinates 0 to size - 1 become 1 to size inside, so the two extra lines leave a rim
  // on each side: size 15 gives 17, with stones on 1 to 15.
  StartGame(static_cast<std::uint16_t>(size + 2));
}

std::uint32_t MakeNode(std::uint16_t base, std::uint16_t mover, std::uint64_t key,
                       std::uint32_t homeSlot) {
  const std::uint32_t index = AllocateNode(base);
  SearchNode& node = NodePool[index];
  node = SearchNode{};
  node.Mover = mover;
  node.Key = key;
  node.HomeSlot = homeSlot;
  // The edge and parent walks stop on these markers, so a node without them would be followed into
  // unrelated entries.
  node.FirstEdge = NoEdge;
  node.FirstParent = NoLink;
  node.ProofNumber = 1;
  node.DisproofNumber = 1;
  node.BestIndex = 1;
  return index;
}

void MakeEdge(std::uint16_t base, std::uint32_t parent, std::uint32_t child, std::uint16_t cell,
              bool childIsNew) {
  SearchNode& node = NodePool[parent];
  // Raised before the write, so candidates count from 1: the first edge fills Candidates[1] and
  // slot 0 stays unused.
  ++node.Expanded;
  node.Candidates[node.Expanded] = cell;
  // A larger count set beforehand is kept; CheckGraph rejects a node with Expanded above it.
  node.CandidateCount = std::max<std::uint16_t>(node.CandidateCount, node.Expanded);
  const std::uint32_t edge = AllocateEdge(base, parent);
  EdgeChild[edge] = child;
  AddParentLink(child, parent, childIsNew);
}

std::vector<std::uint32_t> Reachable(std::uint32_t root) {
  std::vector<std::uint32_t> order;
  std::vector<bool> seen(NodePoolSize);
  std::vector<std::uint32_t> stack{root};
  while (!stack.empty()) {
    const std::uint32_t node = stack.back();
    stack.pop_back();
    // A node with several parents can be on the stack more than once; testing here also ends the
    // walk on a cycle.
    if (seen[node]) continue;
    seen[node] = true;
    order.push_back(node);
    std::vector<std::uint32_t> children;
    for (std::uint32_t e = NodePool[node].FirstEdge; e != NoEdge; e = EdgeNext[e]) {
      children.push_back(EdgeChild[e]);
    }
    // Pushed in reverse, so the child of the first edge is popped first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return order;
}

std::vector<std::uint32_t> ParentsOf(std::uint32_t node) {
  std::vector<std::uint32_t> parents;
  for (std::uint32_t link = NodePool[node].FirstParent; link != NoLink; link = ParentNext[link]) {
    parents.push_back(ParentNode[link]);
  }
  return parents;
}

std::string CheckGraph(std::uint32_t root, bool checkNumbers, bool checkStamps,
                       std::uint16_t base) {
  const std::vector<std::uint32_t> nodes = Reachable(root);
  std::map<std::uint32_t, std::vector<std::uint32_t>> entering;
  for (std::uint32_t node : nodes) {
    const SearchNode& n = NodePool[node];
    unsigned edges = 0;
    for (std::uint32_t e = n.FirstEdge; e != NoEdge; e = EdgeNext[e]) {
      ++edges;
      entering[EdgeChild[e]].push_back(node);
      if (checkStamps && EdgeStamp[e] != base)
        return "edge not stamped below " + std::to_string(node);
    }
    if (edges != n.Expanded) return "edge count differs from Expanded at " + std::to_string(node);
    if (n.Expanded > n.CandidateCount)
      return "Expanded above CandidateCount at " + std::to_string(node);
    if (checkStamps && NodeStamp[node] != base) return "node not stamped " + std::to_string(node);
  }
  for (std::uint32_t node : nodes) {
    std::vector<std::uint32_t> parents = ParentsOf(node);
    // For a root that no edge enters this is an empty list, so a parent link on it is reported.
    std::vector<std::uint32_t> expected = entering[node];
    // Chain order does not matter, but repeats do: two edges from one parent need two links.
    std::sort(parents.begin(), parents.end());
    std::sort(expected.begin(), expected.end());
    if (parents != expected) return "parent chain differs at " + std::to_string(node);
    const SearchNode& n = NodePool[node];
    if (!checkNumbers || n.Expanded == 0) continue;
    // RecomputeNode works on the pool entry itself, so the copy is put back, and the flag check
    // below reads the stored numbers through n.
    SearchNode saved = n;
    const bool changed = RecomputeNode(node);
    NodePool[node] = saved;
    if (changed) return "numbers out of date at " + std::to_string(node);
    for (std::uint32_t v : {n.ProofNumber, n.DisproofNumber}) {
      if ((v & CountMask) == 0 && v != 0)
        return "flag over a zero count at " + std::to_string(node);
    }
  }
  return {};
}

void PlaceStones(const std::vector<Stone>& stones) {
  for (const Stone& s : stones) PlaceStone(s.column, s.row, s.code);
}

std::vector<Stone> Alternate(std::uint8_t first, const std::vector<Spot>& firsts,
                             const std::vector<Spot>& seconds) {
  std::vector<Stone> stones;
  // The codes are 1 and 2, so 3 - first gives the other one. When one list is longer, its
  // remaining stones follow one another.
  const std::uint8_t second = static_cast<std::uint8_t>(3 - first);
  for (std::size_t i = 0; i < firsts.size() || i < seconds.size(); ++i) {
    if (i < firsts.size())
      stones.push_back({static_cast<std::uint16_t>(firsts[i].x + 1),
                        static_cast<std::uint16_t>(firsts[i].y + 1), first});
    if (i < seconds.size())
      stones.push_back({static_cast<std::uint16_t>(seconds[i].x + 1),
                        static_cast<std::uint16_t>(seconds[i].y + 1), second});
  }
  return stones;
}

void PlaceAlternately(std::uint8_t first, const std::vector<Spot>& firsts,
                      const std::vector<Spot>& seconds) {
  PlaceStones(Alternate(first, firsts, seconds));
}

std::uint16_t CellOfSpot(Spot spot) {
  return CellAt(static_cast<std::uint16_t>(spot.x + 1), static_cast<std::uint16_t>(spot.y + 1));
}

std::uint16_t RandomMove(std::mt19937& random, std::uint8_t mover, unsigned few) {
  RefreshEvaluation();
  std::uint16_t list[CandidateCapacity + 1];
  const std::uint16_t count = SelectCandidates(list, CellScoreSum);
  const std::uint32_t* own = mover == CellOwn ? CellScore1 : CellScore2;
  std::vector<std::uint16_t> choices;
  for (unsigned i = 1; i <= count && choices.size() < few; ++i) {
    // Skipped fives do not use up the quota: with few at 3 and a five in list[1], the choice is
    // among list[2] to list[4], if none of those is a five.
    if (own[list[i]] < Five) choices.push_back(list[i]);
  }
  // Must come before the draw, since size() - 1 would wrap around on an empty list.
  if (choices.empty()) return 0;
  return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
}

}  // namespace tarvik::test_support
