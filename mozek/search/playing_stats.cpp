/*
 * Moves lost root moves from the caller's list into the shared stats.
 */
#include "mozek/search/playing_stats.h"

#include <algorithm>

namespace tarvik {

PlayingSearchStats PlayingStats;

void DropLostMove(std::uint16_t* cells, unsigned& count, unsigned k) {
  PlayingStats.lost[PlayingStats.lostCount++] = cells[k];
  // Shifting left keeps the remaining order; std::copy allows this overlap.
  std::copy(cells + k + 1, cells + count, cells + k);
  --count;
}

}  // namespace tarvik
