// What bounds one search, handed down by its caller as a value: the node
// limits, the clock, and where the time budget comes from. The budget's
// formula belongs to the caller (the match settings live above the engine).
#pragma once

#include <cstdint>

#include "bcrt/clock.h"
#include "mozek/search/capacity.h"  // NodeCap, the iteration cap
#include "mozek/search/search_type.h"

namespace tarvik {

// A budget that never runs out (some 49 days): searches that only a node
// limit, or their own verdict, should end.
inline std::uint32_t NoTimeLimit() { return 0xFFFFFFFF; }

// No limit on the nodes a search initialises itself.
constexpr std::uint32_t NoNewNodeLimit = 0xFFFFFFFF;

struct SearchLimits {
  // The search stops when its node count reaches this; above NodeCap it
  // changes nothing.
  std::uint32_t nodeLimit = NodeCap;
  // The search stops once it has initialised this many nodes itself (a
  // fresh root counts; the nodes its walk kept and positions it linked from
  // the table do not). Checked after every iteration, so a search that
  // nothing else ends stops at exactly this count on any machine.
  std::uint32_t newNodeLimit = NoNewNodeLimit;
  // Milliseconds since a fixed point; only differences matter.
  std::uint64_t (*clock)() = NowMilliseconds;
  // The thinking time in ms. Asked for at most once per search, before the
  // clock starts, and only with two stones or more on the board: the first
  // move of a game and the reply to the first stone take no time.
  std::uint32_t (*timeBudget)() = NoTimeLimit;
  // The search that chooses the move.
  SearchType searchType = SearchType::Proof;
};

}  // namespace tarvik
