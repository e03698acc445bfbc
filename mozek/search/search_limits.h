// What bounds one search, handed down by its caller as a value: the node
// limits, the clock, and where the time budget comes from. The budget's
// formula belongs to the caller (the match settings live above the engine).
#pragma once

#include <cstdint>

#include "bcrt/clock.h"
#include "mozek/search/capacity.h"  // NodeCap, the default iteration cap
#include "mozek/search/search_type.h"

namespace tarvik {

// A budget that never runs out (some 49 days): searches that only a node
// limit, or their own verdict, should end.
inline std::uint32_t NoTimeLimit() { return 0xFFFFFFFF; }

// No limit on the nodes a search initialises itself.
constexpr std::uint32_t NoNewNodeLimit = 0xFFFFFFFF;

// What a search tells its caller when asked to (SearchLimits::report): after
// the search, and under AlphaBeta after each completed iteration of the
// evaluation search instead.
constexpr unsigned ReportPvCapacity = 24;
// A proof or disproof number that is infinite.
constexpr std::uint32_t ReportInfinity = 0xFFFFFFFF;
enum class ReportVerdict : std::uint8_t { Open, Win, Loss };

struct SearchReport {
  SearchType type;
  // The evaluation search's depth (AlphaBeta); 0 when it did not run.
  int depth;
  // The proof search's root numbers (their counts, or ReportInfinity), when
  // hasNumbers: the Proof type, and AlphaBeta when its proof search decided.
  bool hasNumbers;
  std::uint32_t proofNumber;
  std::uint32_t disproofNumber;
  // Win or Loss for the engine: `distance` plies from the root lead to the
  // position known decided. Open: the evaluation score, when depth > 0.
  ReportVerdict verdict;
  int distance;
  int score;
  std::uint32_t nodes;  // every position the move's searches evaluated so far
  std::uint32_t ms;     // since the search started, on the limits' clock
  // The line the search expects, the engine's move first, in protocol
  // coordinates (column, row from 0).
  struct Move {
    std::uint8_t x, y;
  } pv[ReportPvCapacity];
  unsigned pvLength;
};

struct SearchLimits {
  // The search stops when its node count reaches this; the cap of the pool
  // in effect applies in any case. engine::Think reads NodeCap, the
  // default, as no cap of the caller's own.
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
  // The pool the search stores should have (capacity.h), or 0 to keep the
  // one in effect. The command loop asks for one at the first search of a
  // game; engine::Think sizes the stores before the search, and the time
  // that takes comes out of the search's budget.
  std::uint32_t poolNodes = 0;
  // Where the search reports its progress, or nowhere.
  void (*report)(const SearchReport& report) = nullptr;
};

}  // namespace tarvik
