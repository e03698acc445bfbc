#include "bench/signature.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace tarvik {
namespace {

// Line k of bench/signature.txt: the signature of BenchRules[k].
std::string CommittedSignature(std::size_t k = 0) {
  std::ifstream file(TARVIK_SIGNATURE_FILE);
  std::string line;
  for (std::size_t i = 0; i <= k; ++i) std::getline(file, line);
  return line;
}

// Any change of search behaviour changes the signature; a change that is
// meant updates bench/signature.txt in the same commit.
TEST(BenchSignature, MatchesTheCommittedValue) {
  const BenchSummary summary = RunBench();
  EXPECT_EQ(summary.SignatureLine(), CommittedSignature());
}

// The other rules play the same positions their own way, and some of their
// own besides: each has its own committed line.
TEST(BenchSignature, EachRuleMatchesItsCommittedLine) {
  const BenchSummary freestyle = RunBench();
  for (std::size_t k = 1; k < std::size(BenchRules); ++k) {
    const BenchSummary summary = RunBench(BenchRules[k]);
    EXPECT_EQ(summary.SignatureLine(), CommittedSignature(k)) << BenchRuleName(BenchRules[k]);
    EXPECT_GT(summary.positions.size(), freestyle.positions.size());
  }
  // A rule run leaves freestyle as it was.
  EXPECT_EQ(RunBench().SignatureLine(), freestyle.SignatureLine());
}

// The AlphaBeta type has a line per rule after the Proof type's, in the
// order of BenchRules, and repeats it exactly.
TEST(BenchSignature, AlphaBetaMatchesItsCommittedLines) {
  for (std::size_t k = 0; k < std::size(BenchRules); ++k) {
    const BenchSummary summary = RunBench(BenchRules[k], SearchType::AlphaBeta);
    EXPECT_EQ(summary.SignatureLine(), CommittedSignature(std::size(BenchRules) + k))
        << BenchRuleName(BenchRules[k]);
  }
}

// The quiet positions are there for the evaluation search: under every
// rule it, not the proof search or the solver, chooses their move, so the
// signature sees what it computed. Its line starts with the move played.
TEST(BenchSignature, TheEvaluationSearchChoosesInEveryQuietPosition) {
  for (const GameRule rule : BenchRules) {
    const BenchSummary summary = RunBench(rule, SearchType::AlphaBeta);
    int quiet = 0;
    for (const BenchResult& result : summary.positions) {
      if (!result.quiet) continue;
      ++quiet;
      SCOPED_TRACE(std::string(BenchRuleName(rule)) + " " + result.name);
      ASSERT_EQ(result.evaluations.size(), 1u);
      const BenchEvaluation& evaluation = result.evaluations[0];
      EXPECT_GT(evaluation.depth, 0);
      EXPECT_GT(evaluation.nodes, 0u);
      EXPECT_EQ(evaluation.pv.substr(0, evaluation.pv.find(' ')), result.move);
    }
    EXPECT_GE(quiet, 10) << BenchRuleName(rule);
  }
}

// A position decided before the evaluation search runs (an opening move, a
// four of the engine's own) carries its empty record: depth 0, no line, no
// positions. The Proof type records none at all.
TEST(BenchSignature, DecidedPositionsCarryNoEvaluation) {
  const BenchSummary summary = RunBench(GameRule::Freestyle, SearchType::AlphaBeta);
  for (const BenchResult& result : summary.positions) {
    if (result.name != "empty 15x15" && result.name != "own four 15x15") continue;
    ASSERT_EQ(result.evaluations.size(), 1u) << result.name;
    EXPECT_EQ(result.EvaluationText(), "depth 0 score 0 positions 0 pv") << result.name;
  }
  for (const BenchResult& result : RunBench().positions) {
    EXPECT_TRUE(result.evaluations.empty()) << result.name;
    EXPECT_FALSE(result.quiet) << result.name;
  }
}

TEST(BenchSignature, RepeatsExactly) {
  const BenchSummary first = RunBench();
  const BenchSummary second = RunBench();
  ASSERT_EQ(first.positions.size(), second.positions.size());
  for (std::size_t i = 0; i < first.positions.size(); ++i) {
    EXPECT_EQ(first.positions[i].move, second.positions[i].move) << first.positions[i].name;
    EXPECT_EQ(first.positions[i].nodes, second.positions[i].nodes) << first.positions[i].name;
  }
  EXPECT_EQ(first.SignatureLine(), second.SignatureLine());
}

// The openings come straight from the opening rules, whatever the search.
TEST(BenchSignature, OpeningPositionsPlayTheOpeningMoves) {
  const BenchSummary summary = RunBench();
  ASSERT_GE(summary.positions.size(), 4u);
  EXPECT_EQ(summary.positions[0].move, "7,7");
  EXPECT_EQ(summary.positions[1].move, "10,9");
  EXPECT_EQ(summary.positions[2].move, "1,3");
  EXPECT_EQ(summary.positions[3].move, "6,6");
}

}  // namespace
}  // namespace tarvik
