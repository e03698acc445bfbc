// The order facts hold under the engine's own tables, which the evaluation's
// tests pass, and fail under a fitted table that breaks the named
// positions' order: the renju table of a fit that held no facts.
#include "tuning/order_facts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvik::tuning {
namespace {

constexpr GameRule AllRules[] = {GameRule::Freestyle, GameRule::ExactFive, GameRule::Renju};

// The names of the facts the weights do not keep.
std::vector<std::string> Broken(GameRule rule, const RuleWeights& weights) {
  std::vector<std::string> broken;
  for (const OrderFact& fact : OrderFacts(rule))
    if (Dot(fact.difference, VectorOf(weights)) <= 0) broken.push_back(fact.name);
  return broken;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& n : names)
    if (n == name) return true;
  return false;
}

TEST(OrderFacts, TheEngineTablesKeepThemAll) {
  // Hand-set weights that keep the evaluation's named positions in order.
  const RuleWeights handSet{{5000, 2400, 2400, 1600, 500, 60, 26, 6, 1, 0, 0, 0, 0, 0, 0, 0},
                            {150, 500, 600, 400, 160, 40, 18, 4, 1, 0, 0, 0, 0, 0, 0, 0}};
  for (const GameRule rule : AllRules) {
    const std::vector<OrderFact> facts = OrderFacts(rule);
    EXPECT_GE(facts.size(), 30u);
    EXPECT_TRUE(Broken(rule, WeightsOf(rule)).empty()) << Broken(rule, WeightsOf(rule)).front();
    EXPECT_TRUE(Broken(rule, handSet).empty()) << Broken(rule, handSet).front();
  }
  // Renju adds the fours whose block is forbidden to Black.
  EXPECT_GT(OrderFacts(GameRule::Renju).size(), OrderFacts(GameRule::Freestyle).size());
}

TEST(OrderFacts, AFreeFitBreaksThem) {
  // No combination bonus for the mover's four and open three, or its two
  // open threes; shapes worth far more than the waiting side's open four.
  const RuleWeights freeFit{{5000, 1269, 2400, 0, 0, 497, 298, 80, 38, 0, 0, 0, 0, 0, 0, 0},
                            {3646, 1209, 600, 1483, 0, 470, 310, 44, 2, 0, 0, 0, 0, 0, 0, 0}};
  const std::vector<std::string> broken = Broken(GameRule::Renju, freeFit);
  for (const char* name : {"four-three of Black, more than its parts, on move",
                           "four-three of White, more than its parts, on move",
                           "double three of White, more than its parts, waiting",
                           "white four onto a forbidden block, Black to move, White better"})
    EXPECT_TRUE(Has(broken, name)) << name;
  // The shapes' own order it keeps.
  EXPECT_FALSE(Has(broken, "open three over closed three, Black to move"));
}

}  // namespace
}  // namespace tarvik::tuning
