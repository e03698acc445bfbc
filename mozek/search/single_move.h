// The single-move stop: the search ends early when exactly one root move is
// still open and it stands better than every move already lost.
//
// A root move is open while its child's ProofNumber is not 0 (the opponent
// has not been proved to win after it); a move whose child has ProofNumber
// 0 is lost. Moves are compared by the count of their child's
// DisproofNumber (the flag bits masked off): the open move must have a
// count above the largest count among the lost moves. Untried root
// candidates are not looked at.
#pragma once

#include <cstdint>

#include "mozek/search/numbers.h"

namespace tarvik {

// The root's children, gathered in edge order.
struct RootMoveTally {
  unsigned open = 0;                   // children with a ProofNumber other than 0
  std::uint32_t lastOpenDisproof = 0;  // DisproofNumber count of the last of them
  std::uint32_t bestLostDisproof = 0;  // the largest such count among the others
};

inline void CountRootMove(RootMoveTally& tally, std::uint32_t proof, std::uint32_t disproof) {
  const std::uint32_t count = disproof & CountMask;
  if (proof != 0) {
    ++tally.open;
    tally.lastOpenDisproof = count;
  } else if (count > tally.bestLostDisproof) {
    tally.bestLostDisproof = count;
  }
}

// True when the tally leaves the search one move to play.
constexpr bool OnlyOneMoveLeft(const RootMoveTally& tally) {
  return tally.open == 1 && tally.lastOpenDisproof > tally.bestLostDisproof;
}

}  // namespace tarvik
