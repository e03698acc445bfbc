// The pattern-table build against a plain clear of its 4 MiB index: the
// build runs inside the first move of every process and should stay within
// a small multiple of the clear.
#include <benchmark/benchmark.h>

#include <cstring>

#include "dyno/pattern_tables.h"

namespace tarvik {
namespace {

void BM_ClearPatternTables(benchmark::State& state) {
  for (auto _ : state) {
    std::memset(PatternIndex, 0, sizeof PatternIndex);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(sizeof PatternIndex));
}
BENCHMARK(BM_ClearPatternTables)->Unit(benchmark::kMillisecond);

void BM_BuildPatternTables(benchmark::State& state) {
  for (auto _ : state) {
    BuildPatternTables();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(sizeof PatternIndex));
}
BENCHMARK(BM_BuildPatternTables)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvik

BENCHMARK_MAIN();
