// The bench signature: a fixed set of positions searched to a fixed node
// count instead of a clock. The total node count and a hash of the moves
// change whenever the search behaves differently, so a change that is meant
// to keep behaviour can show it did, on every build and platform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvik {

struct BenchResult {
  std::string name;
  std::string move;     // protocol x,y
  std::uint32_t nodes;  // nodes initialised by the search
};

struct BenchSummary {
  std::vector<BenchResult> positions;
  std::uint64_t totalNodes = 0;
  std::uint64_t moveHash = 0;
  std::uint64_t elapsedMs = 0;
  // "signature <total nodes> <move hash in hexadecimal>"
  std::string SignatureLine() const;
};

// Node limit of every search of the bench.
constexpr std::uint32_t BenchNodeLimit = 20000;

// Runs every bench position from a fresh engine state. Leaves the engine
// with the state of the last position.
BenchSummary RunBench();

}  // namespace tarvik
