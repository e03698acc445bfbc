// Placeholder until the candidate list lands.
#include "mozek/candidates/candidate_list.h"

namespace tarvik {
std::uint16_t SelectCandidates(std::uint16_t*, const std::uint32_t*) { return 0; }
}  // namespace tarvik
