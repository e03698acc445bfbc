// The bench signature: a fixed set of positions searched to a fixed node
// count instead of a clock. The total node count and a hash of the moves
// change whenever the search behaves differently, so a change that is meant
// to keep behaviour can show it did, on every build and platform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dyno/game_rule.h"
#include "mozek/search/search_type.h"

namespace tarvik {

// What the evaluation search computed in one AlphaBeta search: its last
// depth, score and principal variation, and its own positions. A position
// decided before it ran keeps depth 0, score 0, an empty line and 0.
struct BenchEvaluation {
  int depth = 0;
  int score = 0;
  std::string pv;  // protocol moves "x,y x,y ...", the chosen move first
  std::uint32_t nodes = 0;
  // "depth D score S positions N pv x,y ...", the form the signature hashes.
  std::string Text() const;
};

struct BenchResult {
  std::string name;
  std::string move;     // protocol x,y
  std::uint32_t nodes;  // nodes initialised by the search
  // Under AlphaBeta one per search of the position, else none.
  std::vector<BenchEvaluation> evaluations;
  // One of the AlphaBeta type's quiet positions, whose move the evaluation
  // search chooses under every rule it is searched by.
  bool quiet = false;
  // The evaluations' texts, joined by " then ".
  std::string EvaluationText() const;
};

struct BenchSummary {
  GameRule rule = GameRule::Freestyle;
  SearchType searchType = SearchType::Proof;
  std::vector<BenchResult> positions;
  std::uint64_t totalNodes = 0;
  // The moves; under AlphaBeta each with its evaluation text.
  std::uint64_t moveHash = 0;
  // The time of the Think calls alone, without the set-up of the positions.
  double searchMs = 0;
  // The first START of the run; in a fresh process it prepares every table.
  double startMs = 0;
  // Under AlphaBeta: the evaluation search's positions, within totalNodes.
  std::uint64_t evaluationNodes = 0;
  // totalNodes over searchMs.
  std::uint64_t NodesPerSecond() const;
  // "signature <total nodes> <move hash in hexadecimal>" for freestyle;
  // the other rules name themselves after "signature" ("signature renju
  // ..."), and the AlphaBeta type before the rule ("signature alphabeta
  // renju ...").
  std::string SignatureLine() const;
};

// Node limit of every search of the bench.
constexpr std::uint32_t BenchNodeLimit = 20000;

// The rules the bench plays, freestyle first, and their names in its lines.
inline constexpr GameRule BenchRules[] = {GameRule::Freestyle, GameRule::ExactFive,
                                          GameRule::Renju};
const char* BenchRuleName(GameRule rule);

// Runs every bench position from a fresh engine state under the rule and
// with the search type (the first stone of a position is Black's); the
// AlphaBeta type searches quiet middle games besides. Leaves the engine with
// the state of the last position, and the rule freestyle again.
BenchSummary RunBench(GameRule rule = GameRule::Freestyle,
                      SearchType searchType = SearchType::Proof);

}  // namespace tarvik
