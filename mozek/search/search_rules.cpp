#include "mozek/search/search_rules.h"

#include "mozek/evaluation/threat_map.h"
#include "mozek/search/node_store.h"

namespace tarvik {

void SetGameRules(GameRules rules) {
  if (rules == EvaluationRules) return;
  EvaluationRules = rules;
  ClearRootNode();
}

}  // namespace tarvik
