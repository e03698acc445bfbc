// The search: node initialisations per second, the cost of starting a
// search on a kept graph against a fresh start, time discipline, and the
// peak memory of a search that reaches the node cap.
//
// ThinkNodes: Think from a fresh start on fixed middle-game positions of a
// 15 by 15 and a 20 by 20 board, run to a fixed number of nodes (the clock
// budget is far away). Counter "nodes/s": node initialisations per second.
//
// Reroot: one search to the node cap builds a graph of NodeCap nodes; the
// walk then starts from nodes whose reachable part holds about the given
// number of nodes. Counter "reachable" is that number, "walked/s" the
// reachable nodes the walk handles per second. FreshStart is the clear of a fresh start, which
// does not depend on the graph at all. Between two timed walks the stamps are
// put back (untimed), so that every walk sees the graph as the search left it.
//
// TimedThink: searches with a clock budget; counters "budget" and "elapsed"
// (ms), "worst_over" (the largest elapsed - budget, ms) and "ms_per_2048" (the
// time of 2048 node initialisations in these searches) to compare it with.
//
// Counter "VmHWM_MiB" (Reroot and CapSearch): the process's peak resident
// memory after the search to the cap.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "mozek/search/node_store.h"
#include "mozek/search/proof_search.h"
#include "mozek/search/think.h"
#include "mozek/search/transposition.h"

namespace tarvik {
namespace {

struct Stone {
  int column, row, code;
};

// Middle-game positions (board-internal columns and rows), engine to move:
// nothing is decided within a million nodes.
const std::vector<Stone> MiddleGame15 = {{8, 8, 1}, {9, 9, 2},  {8, 7, 1}, {8, 6, 2},
                                         {9, 7, 1}, {10, 6, 2}, {7, 9, 1}, {10, 8, 2}};

std::vector<Stone> Shifted(const std::vector<Stone>& stones, int by) {
  std::vector<Stone> out = stones;
  for (Stone& s : out) s.column += by, s.row += by;
  return out;
}

void SetUpPosition(int size, const std::vector<Stone>& stones) {
  InitHashKeys();
  StartGame(static_cast<std::uint16_t>(size + 2));
  for (const Stone& s : stones) {
    PlaceStone(static_cast<std::uint16_t>(s.column), static_cast<std::uint16_t>(s.row),
               static_cast<std::uint8_t>(s.code));
  }
}

const std::vector<Stone>& PositionFor(int size) {
  static const std::vector<Stone> p20 = Shifted(MiddleGame15, 3);
  return size == 15 ? MiddleGame15 : p20;
}

double PeakResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

void ThinkNodes(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const auto nodes = static_cast<std::uint32_t>(state.range(1));
  SetUpPosition(size, PositionFor(size));
  SearchLimits limits;
  limits.nodeLimit = 100;
  Think(limits);  // the pattern tables are built by the first refresh
  limits.nodeLimit = nodes;
  std::uint64_t total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    RootNode = NoNode;
    state.ResumeTiming();
    benchmark::DoNotOptimize(Think(limits));
    total += SearchNodeCount;
  }
  state.counters["nodes/s"] =
      benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}
BENCHMARK(ThinkNodes)
    ->Args({15, 100000})
    ->Args({20, 100000})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One search to the node cap, kept for the walk benchmarks.
struct CapGraph {
  std::uint16_t base = 0;
  std::vector<std::uint16_t> nodeStamps, edgeStamps;
  double peakMiB = 0;
  double seconds = 0;
};

CapGraph& Graph() {
  static CapGraph graph = [] {
    CapGraph g;
    SetUpPosition(15, MiddleGame15);
    const auto start = std::chrono::steady_clock::now();
    Think();
    g.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    g.peakMiB = PeakResidentMiB();
    g.base = MoveCount;
    g.nodeStamps.assign(NodeStamp, NodeStamp + NodePoolSize);
    g.edgeStamps.assign(EdgeStamp, EdgeStamp + EdgeStoreSize);
    return g;
  }();
  return graph;
}

// Reachable node count below a node (iterative, with a visit mark).
std::uint32_t CountReachable(std::uint32_t root, std::vector<std::uint32_t>& mark,
                             std::uint32_t round) {
  std::vector<std::uint32_t> stack{root};
  std::uint32_t count = 0;
  mark[root] = round;
  while (!stack.empty()) {
    const std::uint32_t node = stack.back();
    stack.pop_back();
    ++count;
    for (std::uint32_t e = NodePool[node].FirstEdge; e != NoEdge; e = EdgeNext[e]) {
      const std::uint32_t child = EdgeChild[e];
      if (mark[child] != round) mark[child] = round, stack.push_back(child);
    }
  }
  return count;
}

// The node of the graph, breadth first from the root, whose reachable part is
// closest to the target size.
std::uint32_t NodeOfSize(std::uint32_t target, std::uint32_t& size) {
  std::vector<std::uint32_t> mark(NodePoolSize, 0);
  std::vector<std::uint32_t> frontier{RootNode};
  std::uint32_t best = RootNode, round = 0;
  size = CountReachable(RootNode, mark, ++round);
  for (int depth = 0; depth < 6 && !frontier.empty(); ++depth) {
    std::vector<std::uint32_t> next;
    for (std::uint32_t node : frontier) {
      const std::uint32_t s = CountReachable(node, mark, ++round);
      const auto distance = [&](std::uint32_t v) { return v > target ? v - target : target - v; };
      if (distance(s) < distance(size)) best = node, size = s;
      for (std::uint32_t e = NodePool[node].FirstEdge; e != NoEdge && next.size() < 2000;
           e = EdgeNext[e]) {
        next.push_back(EdgeChild[e]);
      }
    }
    frontier.swap(next);
  }
  return best;
}

void Reroot(benchmark::State& state) {
  CapGraph& g = Graph();
  const std::uint32_t searchRoot = RootNode;
  std::uint32_t reachable = 0;
  const std::uint32_t start = NodeOfSize(static_cast<std::uint32_t>(state.range(0)), reachable);
  const std::uint16_t base = static_cast<std::uint16_t>(g.base + 2);
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(NodeStamp, g.nodeStamps.data(), NodePoolSize * sizeof *NodeStamp);
    std::memcpy(EdgeStamp, g.edgeStamps.data(), EdgeStoreSize * sizeof *EdgeStamp);
    ClearTransTable();
    RootNode = start;
    ParentCount = 0;
    state.ResumeTiming();
    benchmark::DoNotOptimize(RerootSearchGraph(base, static_cast<std::uint16_t>(base * 128)));
  }
  RootNode = searchRoot;
  state.counters["reachable"] = reachable;
  state.counters["walked/s"] =
      benchmark::Counter(static_cast<double>(reachable) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.counters["VmHWM_MiB"] = g.peakMiB;
  state.counters["cap_search_s"] = g.seconds;
}
BENCHMARK(Reroot)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void FreshStart(benchmark::State& state) {
  Graph();
  for (auto _ : state) ClearSearchGraph();
}
BENCHMARK(FreshStart)->Unit(benchmark::kMicrosecond);

// The budget of the running TimedThink case.
std::uint32_t TimedBudget;
std::uint32_t GiveTimedBudget() { return TimedBudget; }

void TimedThink(benchmark::State& state) {
  const auto budget = static_cast<std::uint32_t>(state.range(0));
  SetUpPosition(15, MiddleGame15);
  TimedBudget = budget;
  SearchLimits limits;
  limits.timeBudget = GiveTimedBudget;
  double worst = -1e9, elapsedSum = 0;
  std::uint32_t nodes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    RootNode = NoNode;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(Think(limits));
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    elapsedSum += ms;
    worst = std::max(worst, ms - budget);
    nodes = SearchNodeCount;
  }
  state.counters["budget"] = budget;
  state.counters["elapsed"] = elapsedSum / static_cast<double>(state.iterations());
  state.counters["worst_over"] = worst;
  state.counters["nodes"] = nodes;
  state.counters["ms_per_2048"] =
      nodes ? elapsedSum / static_cast<double>(state.iterations()) / nodes * 2048 : 0;
}
BENCHMARK(TimedThink)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace tarvik

BENCHMARK_MAIN();
