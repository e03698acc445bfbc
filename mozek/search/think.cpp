#include "mozek/search/think.h"

#include "mozek/position/board.h"
#include "mozek/search/node_store.h"
#include "mozek/search/playing_search.h"
#include "mozek/search/proof_search.h"
#include "mozek/search/searcher.h"

namespace tarvik {

namespace {

// The search of each type, in the order of SearchType.
constexpr Searcher Searchers[] = {ThinkProof, ThinkAlphaBeta};
static_assert(static_cast<int>(SearchType::Proof) == 0 &&
              static_cast<int>(SearchType::AlphaBeta) == 1);

// The search type that built the kept graph.
SearchType GraphType = DefaultSearchType;

}  // namespace

MovePair Think(const SearchLimits& limits) {
  if (BoardWidth == 0) return {0, 0};  // no board before the first START
  EnsureSearchStore();
  // A kept graph serves only the search type that built it.
  if (limits.searchType != GraphType) {
    ClearRootNode();
    GraphType = limits.searchType;
  }
  // The clock is read for a report only: a search's reads of it stay as
  // they are without one.
  MoveReport report{&limits, 0};
  if (limits.report != nullptr) report.start = limits.clock();
  const Searcher search = Searchers[static_cast<int>(limits.searchType)];
  const SearchOutcome outcome = search(limits, limits.report != nullptr ? &report : nullptr);
  SearchNodeCount = outcome.nodes;
  return outcome.move;
}

}  // namespace tarvik
