// pbrain-tarvik-bench: searches the bench positions to a fixed node count
// and prints, per position, the move and the nodes, then the totals and the
// signature line.
#include <cstdio>

#include "bench/signature.h"
#include "mozek/position/keys.h"

int main() {
  const tarvik::BenchSummary summary = tarvik::RunBench();
  for (const tarvik::BenchResult& result : summary.positions) {
    std::printf("%-28s move %-14s nodes %u\n", result.name.c_str(), result.move.c_str(),
                result.nodes);
  }
  const std::uint64_t ms = summary.elapsedMs > 0 ? summary.elapsedMs : 1;
  std::printf("total nodes %llu\n", static_cast<unsigned long long>(summary.totalNodes));
  std::printf("time ms %llu\n", static_cast<unsigned long long>(summary.elapsedMs));
  std::printf("nodes/second %llu\n",
              static_cast<unsigned long long>(summary.totalNodes * 1000 / ms));
  std::printf("%s\n", summary.SignatureLine().c_str());
  return 0;
}
