// The pattern-table build against a plain clear of the same 32 MiB: the
// build runs inside the first move of every process and should stay within
// a small multiple of the clear.
#include <benchmark/benchmark.h>

#include <cstring>

#include "dyno/pattern_tables.h"

namespace tarvik {
namespace {

void BM_ClearPatternTables(benchmark::State& state) {
  for (auto _ : state) {
    std::memset(PatternTable1, 0, sizeof PatternTable1);
    std::memset(PatternTable2, 0, sizeof PatternTable2);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(2 * sizeof PatternTable1));
}
BENCHMARK(BM_ClearPatternTables)->Unit(benchmark::kMillisecond);

void BM_BuildPatternTables(benchmark::State& state) {
  for (auto _ : state) {
    BuildPatternTables();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(2 * sizeof PatternTable1));
}
BENCHMARK(BM_BuildPatternTables)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvik

BENCHMARK_MAIN();
