// INFO rule: which rule the engine plays, and from when.
#include <gtest/gtest.h>

#include <string>

#include "mozek/evaluation/threat_map.h"
#include "mozek/game.h"
#include "mozek/position/keys.h"
#include "mozek/search/node_store.h"
#include "protocol/command_loop.h"
#include "protocol/match_settings.h"

namespace tarvik {
namespace {

class NoReplies final : public ReplySink {
 public:
  void WriteReply(std::string_view line) override { replies += line; }
  std::string replies;
};

engine::Point FirstEmptyCell(const SearchLimits&) {
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      if (engine::Check({x, y}) == engine::CellCheck::Empty) return {x, y};
    }
  }
  return {-1, -1};
}

class RuleSetting : public testing::Test {
 protected:
  void SetUp() override {
    InitHashKeys();
    ResetFrontEnd();
  }
  void TearDown() override { ResetFrontEnd(); }

  std::string Run(std::string_view input) {
    TextSource source(input);
    NoReplies sink;
    RunCommandLoop(source, sink, FirstEmptyCell);
    return sink.replies;
  }
};

TEST(RuleOfSetting, ReadsTheRuleBits) {
  const struct {
    std::uint32_t setting;
    GameRule rule;
  } cases[] = {
      {0, GameRule::Freestyle},      {1, GameRule::ExactFive}, {2, GameRule::Freestyle},
      {3, GameRule::ExactFive},      {4, GameRule::Renju},     {5, GameRule::Renju},
      {8, GameRule::Freestyle},      {9, GameRule::ExactFive}, {12, GameRule::Renju},
      {0xFFFFFFFF, GameRule::Renju},
  };
  for (const auto& c : cases) EXPECT_EQ(RuleOfSetting(c.setting), c.rule) << c.setting;
}

// The rule holds for the game on the board while it has no stone, and from
// the next START or RESTART on otherwise; INFO never replies.
TEST_F(RuleSetting, HoldsFromAnEmptyBoardOrTheNextGame) {
  const struct {
    const char* input;
    GameRule rule;
  } cases[] = {
      {"INFO rule 4\n", GameRule::Renju},
      {"INFO rule 4\nSTART 15\n", GameRule::Renju},
      {"START 15\nINFO rule 1\n", GameRule::ExactFive},
      {"START 15\nINFO RULE 4\nBEGIN\n", GameRule::Renju},
      {"START 15\nBEGIN\nINFO rule 4\n", GameRule::Freestyle},
      {"START 15\nBEGIN\nINFO rule 4\nRESTART\n", GameRule::Renju},
      {"START 15\nBEGIN\nINFO rule 4\nSTART 20\n", GameRule::Renju},
      {"START 15\nPLAY 3,3\nTAKEBACK 3,3\nINFO rule 1\n", GameRule::ExactFive},
      {"START 15\nTURN 3,3\nTAKEBACK 3,3\nINFO rule 1\n", GameRule::Freestyle},
      {"INFO rule 4\nSTART 15\nINFO rule 0\n", GameRule::Freestyle},
      {"INFO rule 4x\nSTART 15\n", GameRule::Freestyle},  // not a whole number: not stored
  };
  for (const auto& c : cases) {
    ResetFrontEnd();
    Run(c.input);
    EXPECT_EQ(EvaluationRules.rule, c.rule) << c.input;
  }
  ResetFrontEnd();
  EXPECT_EQ(Run("INFO rule 4\n"), "");
}

// Positions are not keyed by rule: a new rule drops the kept graph, the
// same rule keeps it.
TEST_F(RuleSetting, AChangeDropsTheKeptGraph) {
  Run("START 15\nBEGIN\n");
  RootNode = 0;  // as if a search had left a graph
  SetGameRule(GameRule::Freestyle);
  EXPECT_EQ(RootNode, 0u);
  SetGameRule(GameRule::Renju);
  EXPECT_TRUE(IsNoNode(RootNode));
  EXPECT_EQ(EvaluationRules.rule, GameRule::Renju);
}

}  // namespace
}  // namespace tarvik
