// pbrain-tarvik-bench: searches the bench positions to a fixed node count
// and prints, per position, the move and the nodes (under the AlphaBeta
// type also what its evaluation search computed), then the totals (the
// first START's time, the searches' time and their node rate) and the
// signature lines, for the Proof type and then the AlphaBeta type. With
// --first-search it instead times the first search of the process against
// the same search once warm.
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/first_search.h"
#include "bench/signature.h"

namespace {

int PrintFirstSearch() {
  const tarvik::FirstSearchTimes times = tarvik::MeasureFirstSearch();
  std::printf("start ms %.2f\n", times.startMs);
  std::printf("first search ms %.2f\n", times.firstSearchMs);
  std::printf("warm search ms %.2f\n", times.warmSearchMs);
  std::printf("nodes per search %u\n", times.nodes);
  return 0;
}

// One line per position: its move and its nodes, then the evaluation
// search's depth, score, positions and line where the type has one.
void PrintPositions(const tarvik::BenchSummary& summary) {
  for (const tarvik::BenchResult& result : summary.positions) {
    std::printf("%-28s move %-14s nodes %-6u %s\n", result.name.c_str(), result.move.c_str(),
                result.nodes, result.EvaluationText().c_str());
  }
}

// The searches' time and their node rate.
void PrintSearchRate(const tarvik::BenchSummary& summary) {
  std::printf("time ms %.1f\n", summary.searchMs);
  std::printf("nodes/second %llu\n", static_cast<unsigned long long>(summary.NodesPerSecond()));
}

// --rule NAME [alphabeta]: the positions under that rule alone, with its
// signature, by the Proof type or else the AlphaBeta type.
int PrintOneRule(const char* name, tarvik::SearchType searchType) {
  for (const tarvik::GameRule rule : tarvik::BenchRules) {
    if (std::strcmp(name, tarvik::BenchRuleName(rule)) != 0) continue;
    const tarvik::BenchSummary summary = tarvik::RunBench(rule, searchType);
    PrintPositions(summary);
    PrintSearchRate(summary);
    std::printf("%s\n", summary.SignatureLine().c_str());
    return 0;
  }
  std::fprintf(stderr, "unknown rule %s (freestyle, exact-five or renju)\n", name);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--first-search") == 0) return PrintFirstSearch();
  if (argc > 2 && std::strcmp(argv[1], "--rule") == 0) {
    const bool alphabeta = argc > 3 && std::strcmp(argv[3], "alphabeta") == 0;
    return PrintOneRule(argv[2],
                        alphabeta ? tarvik::SearchType::AlphaBeta : tarvik::SearchType::Proof);
  }
  const tarvik::BenchSummary summary = tarvik::RunBench();
  PrintPositions(summary);
  std::printf("total nodes %llu\n", static_cast<unsigned long long>(summary.totalNodes));
  // The first START prepares the tables; the time and the rate are those of
  // the searches alone.
  std::printf("start ms %.1f\n", summary.startMs);
  PrintSearchRate(summary);
  // The same positions under the other rules: their node rates, then every
  // rule's signature, freestyle's first (the lines of bench/signature.txt).
  std::vector<tarvik::BenchSummary> rules{summary};
  for (const tarvik::GameRule rule : tarvik::BenchRules) {
    if (rule == tarvik::GameRule::Freestyle) continue;
    rules.push_back(tarvik::RunBench(rule));
    std::printf("%s time ms %.1f, nodes/second %llu\n", tarvik::BenchRuleName(rule),
                rules.back().searchMs,
                static_cast<unsigned long long>(rules.back().NodesPerSecond()));
  }
  // The same under the AlphaBeta type, with its quiet positions besides:
  // per position, then node rates (all its searches, and the evaluation
  // search's share of the positions), then its signatures.
  for (const tarvik::GameRule rule : tarvik::BenchRules) {
    rules.push_back(tarvik::RunBench(rule, tarvik::SearchType::AlphaBeta));
    const tarvik::BenchSummary& last = rules.back();
    std::printf("alphabeta %s:\n", tarvik::BenchRuleName(rule));
    PrintPositions(last);
    std::printf(
        "alphabeta %s time ms %.1f, positions/second %llu, evaluation search %llu of %llu\n",
        tarvik::BenchRuleName(rule), last.searchMs,
        static_cast<unsigned long long>(last.NodesPerSecond()),
        static_cast<unsigned long long>(last.evaluationNodes),
        static_cast<unsigned long long>(last.totalNodes));
  }
  for (const tarvik::BenchSummary& each : rules) std::printf("%s\n", each.SignatureLine().c_str());
  return 0;
}
