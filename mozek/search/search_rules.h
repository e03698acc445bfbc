// The search's view of the rule: the one writer of the engine's rule state.
#pragma once

#include "dyno/game_rule.h"

namespace tarvik {

// The one writer of the engine's rule state, EvaluationRules
// (mozek/evaluation/threat_map.h): the game layer sets the rule with it,
// and every search under renju fixes Black with it from the stone counts at
// its root. A change of the rule or of Black drops the kept graph, whose
// positions are not keyed by either.
void SetGameRules(GameRules rules);

}  // namespace tarvik
