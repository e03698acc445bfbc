/*
 * Sends a list to the renju or the plain threat filter by the global EvaluationRules, read afresh
 * on each call.
 */
#include "mozek/candidates/rule_threat_filter.h"

#include "mozek/candidates/renju_filter.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/types.h"

namespace tarvik {

std::uint8_t RestrictedPlayer() {
  // 0 equals neither stone code (1 or 2), so it matches no mover.
  return EvaluationRules.IsRenju() ? EvaluationRules.BlackCode() : std::uint8_t{0};
}

ThreatFilterResult FilterForRule(std::uint16_t* list, std::uint16_t count, std::uint8_t mover,
                                 std::uint8_t threatFlag) {
  if (EvaluationRules.IsRenju()) {
    return RenjuThreatFilter(list, count, mover, EvaluationRules.black, threatFlag);
  }
  // The plain filter takes the mover's values first: CellOwn gives CellScore1, then CellScore2;
  // any other code swaps them.
  const bool first = mover == CellOwn;
  return ThreatFilter(list, count, first ? CellScore1 : CellScore2, first ? CellScore2 : CellScore1,
                      threatFlag);
}

}  // namespace tarvik
