#include "mozek/candidates/rule_threat_filter.h"

#include "mozek/candidates/renju_filter.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/types.h"

namespace tarvik {

std::uint8_t RestrictedPlayer() {
  return EvaluationRule == GameRule::Renju ? RenjuBlack() : std::uint8_t{0};
}

ThreatFilterResult FilterForRule(std::uint16_t* list, std::uint16_t count, std::uint8_t mover,
                                 std::uint8_t threatFlag) {
  const std::uint8_t black = RestrictedPlayer();
  if (black != 0) return RenjuThreatFilter(list, count, mover, black, threatFlag);
  const bool first = mover == CellOwn;
  return ThreatFilter(list, count, first ? CellScore1 : CellScore2, first ? CellScore2 : CellScore1,
                      threatFlag);
}

}  // namespace tarvik
