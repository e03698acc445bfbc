// Helpers of the search tests: hand-built graphs and a from-scratch recount
// of the graph the store and the walk keep incrementally.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "mozek/game.h"

namespace tarvik::test_support {

// A fresh process state for a board of size n: keys and START. A search
// with the default limits has no time limit: a test's search ends on its own
// verdicts or its node limit, never on time.
void NewGame(int size);

// A node made by hand under base count b, with the given position values.
std::uint32_t MakeNode(std::uint16_t base, std::uint16_t mover, std::uint64_t key,
                       std::uint32_t homeSlot);

// An edge from parent to child for candidate cell, as the search makes it:
// the cell appended to the parent's candidates, the edge, the child's link.
void MakeEdge(std::uint16_t base, std::uint32_t parent, std::uint32_t child, std::uint16_t cell,
              bool childIsNew);

// Nodes reachable from root, each once, in depth-first order.
std::vector<std::uint32_t> Reachable(std::uint32_t root);

// Parent links of a node in chain order (the parents they name).
std::vector<std::uint32_t> ParentsOf(std::uint32_t node);

// Recount of the graph below root: every reachable node's chain names
// exactly the reachable nodes with an edge to it (once per edge), the root
// has none, (checkNumbers) every expanded node's numbers are what its
// children give, and (checkStamps) every reachable node and edge carries
// stamp b. Gives an empty string, or the first fault found.
std::string CheckGraph(std::uint32_t root, bool checkNumbers, bool checkStamps = false,
                       std::uint16_t base = 0);

// Places stones given as (column, row, code) triples, board-internal.
struct Stone {
  std::uint16_t column, row;
  std::uint8_t code;
};
void PlaceStones(const std::vector<Stone>& stones);

// Protocol x, y of a stone.
struct Spot {
  int x, y;
};

// The stones of two players alternately, the first player's (code first)
// first, as board-internal triples for PlaceStones.
std::vector<Stone> Alternate(std::uint8_t first, const std::vector<Spot>& firsts,
                             const std::vector<Spot>& seconds);

// Places them.
void PlaceAlternately(std::uint8_t first, const std::vector<Spot>& firsts,
                      const std::vector<Spot>& seconds);

// The engine's stones and the opponent's, to be placed alternately, the
// engine's first: with as many stones each the engine is Black under renju.
struct TwoSides {
  std::vector<Spot> engine;
  std::vector<Spot> other;
};

// Every rule, for tests that run under each.
inline constexpr GameRule AllGameRules[] = {GameRule::Freestyle, GameRule::ExactFive,
                                            GameRule::Renju};

// The cell of a protocol spot.
std::uint16_t CellOfSpot(Spot spot);

// A cell for `mover` in random play: one of the best `few` of the
// candidate list, none that makes a five (the game would be over); 0 when
// there is none.
std::uint16_t RandomMove(std::mt19937& random, std::uint8_t mover, unsigned few);

}  // namespace tarvik::test_support
