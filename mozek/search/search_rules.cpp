#include "mozek/search/search_rules.h"

#include "mozek/evaluation/threat_map.h"
#include "mozek/search/four_table.h"
#include "mozek/search/node_store.h"

namespace tarvik {

void SetGameRules(GameRules rules) {
  if (rules == EvaluationRules) return;
  EvaluationRules = rules;
  ClearRootNode();
  ClearFourTable();  // its results hold under the rule they were found by
}

}  // namespace tarvik
