// Placeholder until the opening moves land.
#include "mozek/candidates/opening_moves.h"

namespace tarvik {
std::uint16_t RandomReplyMove(std::uint16_t*) { return 0; }
std::uint16_t OpenAreaCandidates(std::uint16_t*) { return 0; }
}  // namespace tarvik
