/*
 * Runs one fixed search twice in the same process, timing the game start, the first search and the
 * repeat separately. The order matters: a search run earlier would already have paid the first-use
 * costs being measured.
 */
#include "bench/first_search.h"

#include <chrono>

#include "mozek/game.h"
#include "mozek/position/keys.h"
#include "mozek/search/node_store.h"
#include "mozek/search/proof_search.h"
#include "mozek/search/think.h"

namespace tarvik {

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// A 15x15 middle game (board-internal columns and rows) that no search
// decides within the node limit.
struct Stone {
  std::uint16_t column, row;
  std::uint8_t code;
};
constexpr Stone MiddleGame[] = {{8, 8, CellOwn},   {9, 9, CellOther}, {8, 7, CellOwn},
                                {8, 6, CellOther}, {9, 7, CellOwn},   {10, 6, CellOther},
                                {7, 9, CellOwn},   {10, 8, CellOther}};

double TimedSearch() {
  SearchLimits limits;
  // A node limit rather than a time budget gives both runs the same amount of work to compare.
  limits.nodeLimit = FirstSearchNodes;
  const auto start = std::chrono::steady_clock::now();
  Think(limits);
  return MillisecondsSince(start);
}

}  // namespace

FirstSearchTimes MeasureFirstSearch() {
  InitHashKeys();
  FirstSearchTimes times{};
  const auto start = std::chrono::steady_clock::now();
  StartGame(17);
  times.startMs = MillisecondsSince(start);
  // Placed between the timed spans, so the stones count in neither.
  for (const Stone& stone : MiddleGame) PlaceStone(stone.column, stone.row, stone.code);
  times.firstSearchMs = TimedSearch();
  times.nodes = SearchNodeCount;
  // Without this the second search could build on the first one's root.
  ClearRootNode();
  times.warmSearchMs = TimedSearch();
  return times;
}

}  // namespace tarvik
