// Placeholder until the threat filter lands.
#include "mozek/candidates/threat_filter.h"

namespace tarvik {
std::uint16_t ThreatFilter(std::uint16_t&, std::uint16_t*, const std::uint32_t*,
                           const std::uint32_t*, std::int16_t& outcome, std::uint8_t) {
  outcome = 0;
  return 0;
}
}  // namespace tarvik
