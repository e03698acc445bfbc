#include "bench/signature.h"

#include <chrono>
#include <cstdio>

#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "mozek/search/playing_search.h"
#include "mozek/search/proof_search.h"
#include "mozek/search/think.h"

namespace tarvik {

namespace {

// Protocol coordinates and the player code of one stone.
struct BenchStone {
  int x, y;
  std::uint8_t code;
};

// A position, and for a carried search the opponent's reply to the engine's
// move: the bench then plays the move and the reply and searches again.
struct BenchPosition {
  const char* name;
  int size;
  std::vector<BenchStone> stones;
  int replyX = -1, replyY = -1;
  bool quiet = false;
};

constexpr std::uint8_t E = CellOwn;
constexpr std::uint8_t O = CellOther;

const std::vector<BenchPosition>& Positions() {
  static const std::vector<BenchPosition> positions = {
      {"empty 15x15", 15, {}},
      {"empty 20x20", 20, {}},
      {"empty 5x5", 5, {}},
      {"first stone 15x15", 15, {{7, 7, O}}},
      {"opening 15x15", 15, {{7, 7, O}, {8, 8, E}, {6, 8, O}}},
      {"opening 20x20", 20, {{9, 9, O}, {10, 10, E}, {10, 8, O}, {11, 9, E}, {8, 10, O}}},
      {"own closed three 15x15",
       15,
       {{7, 7, E}, {6, 6, O}, {8, 7, E}, {6, 7, O}, {9, 7, E}, {6, 9, O}}},
      {"block open three 15x15",
       15,
       {{7, 7, O}, {8, 8, E}, {7, 8, O}, {9, 9, E}, {7, 9, O}, {4, 10, E}}},
      {"own four 15x15",
       15,
       {{3, 3, E}, {4, 3, O}, {3, 4, E}, {4, 4, O}, {3, 5, E}, {4, 5, O}, {3, 6, E}, {10, 10, O}}},
      {"quiet middle game 15x15",
       15,
       {{7, 7, O},
        {8, 8, E},
        {8, 5, O},
        {6, 9, E},
        {5, 8, O},
        {10, 6, E},
        {10, 9, O},
        {3, 6, E},
        {4, 4, O},
        {11, 10, E},
        {9, 11, O},
        {7, 11, E}}},
      {"tactical middle game 15x15",
       15,
       {{7, 7, O},
        {7, 8, E},
        {8, 7, O},
        {6, 7, E},
        {9, 8, O},
        {8, 9, E},
        {9, 6, O},
        {10, 5, E},
        {9, 7, O},
        {9, 9, E},
        {10, 7, O},
        {11, 7, E},
        {8, 6, O}}},
      {"quiet middle game 20x20",
       20,
       {{9, 9, O},
        {10, 10, E},
        {11, 8, O},
        {12, 10, E},
        {8, 12, O},
        {9, 7, E},
        {12, 12, O},
        {13, 7, E},
        {14, 9, O},
        {11, 13, E},
        {10, 14, O},
        {6, 8, E},
        {6, 10, O},
        {15, 11, E}}},
      {"middle game 20x20",
       20,
       {{9, 9, O},
        {10, 10, E},
        {11, 9, O},
        {10, 9, E},
        {10, 8, O},
        {12, 10, E},
        {9, 11, O},
        {8, 8, E},
        {11, 11, O},
        {12, 12, E},
        {11, 10, O},
        {11, 12, E},
        {13, 11, O},
        {10, 12, E}}},
      {"edge fight 20x20",
       20,
       {{0, 0, O},
        {1, 1, E},
        {1, 0, O},
        {2, 2, E},
        {2, 0, O},
        {3, 3, E},
        {0, 2, O},
        {19, 19, E},
        {3, 0, O},
        {4, 4, E}}},
      {"middle game 10x10",
       10,
       {{4, 4, O},
        {5, 5, E},
        {5, 4, O},
        {3, 4, E},
        {6, 4, O},
        {7, 4, E},
        {4, 5, O},
        {4, 3, E},
        {3, 6, O}}},
      {"carried graph 15x15", 15, {{7, 7, O}, {8, 8, E}, {8, 7, O}, {6, 7, E}, {9, 7, O}}, 10, 7},
  };
  return positions;
}

// Positions where the other rules play differently, searched after the
// common ones under exact five and renju only, so that freestyle's
// signature stays what it was.
const std::vector<BenchPosition>& RulePositions() {
  static const std::vector<BenchPosition> positions = {
      // Six in a row is no win under exact five; under renju the engine,
      // Black by the counts (as many stones each), may not take the gap.
      {"overline gap 15x15",
       15,
       {{2, 7, O},
        {3, 7, E},
        {10, 10, O},
        {4, 7, E},
        {11, 10, O},
        {5, 7, E},
        {10, 11, O},
        {6, 7, E},
        {3, 12, O},
        {8, 7, E}}},
      // A renju game with a double-three point for Black (the engine) at 11,7.
      {"renju middle game 15x15", 15, {{5, 5, E},  {5, 7, O},  {7, 8, E},  {6, 7, O},  {4, 7, E},
                                       {4, 6, O},  {6, 8, E},  {4, 8, O},  {7, 5, E},  {7, 6, O},
                                       {8, 5, E},  {6, 5, O},  {8, 7, E},  {3, 9, O},  {6, 6, E},
                                       {9, 6, O},  {8, 6, E},  {8, 8, O},  {8, 4, E},  {8, 3, O},
                                       {9, 5, E},  {7, 7, O},  {11, 5, E}, {10, 5, O}, {10, 4, E},
                                       {2, 10, O}, {1, 11, E}, {9, 3, O},  {11, 4, E}, {9, 4, O}}},
  };
  return positions;
}

// A quiet position from a game record, "x,y x,y ...", Black's stone first;
// the side to move is the engine.
BenchPosition QuietRecord(const char* name, int size, const char* record) {
  std::vector<BenchStone> stones;
  for (const char* at = record; *at != '\0';) {
    int x = 0, y = 0, length = 0;
    if (std::sscanf(at, " %d,%d%n", &x, &y, &length) != 2) break;
    stones.push_back({x, y, CellOther});
    at += length;
  }
  // Black is the engine when as many stones of each side are down.
  const std::uint8_t black = stones.size() % 2 == 0 ? CellOwn : CellOther;
  for (std::size_t i = 0; i < stones.size(); ++i) {
    stones[i].code = i % 2 == 0 ? black : Opponent(black);
  }
  return {name, size, stones, -1, -1, true};
}

// Quiet middle games of self-play (no four and no open three on the board,
// twos for both sides, threes for one or both) in which the proof search
// and the solver decide nothing and the evaluation search chooses the move
// under every rule; searched by the AlphaBeta type alone.
const std::vector<BenchPosition>& QuietPositions() {
  static const std::vector<BenchPosition> positions = {
      QuietRecord("quiet 15x15 a, 18 stones", 15,
                  "6,5 5,5 9,5 6,4 7,3 5,3 5,4 4,3 6,2 5,1 7,2 7,5 4,2 5,2 8,4 10,6 8,1 6,3"),
      QuietRecord("quiet 15x15 b, 22 stones", 15,
                  "5,9 5,8 7,9 6,7 6,9 4,9 3,10 8,9 7,8 8,7 7,7 7,6 8,5 6,5 9,8 4,3 5,4 8,8 "
                  "8,6 6,8 6,4 7,4"),
      QuietRecord("quiet 15x15 c, 20 stones", 15,
                  "8,7 5,6 6,7 5,7 5,8 7,6 6,6 6,8 6,9 7,9 8,10 7,8 7,7 8,8 7,10 8,11 9,7 10,7 "
                  "10,8 6,10"),
      QuietRecord("quiet 15x15 d, 20 stones", 15,
                  "9,7 7,7 8,6 7,5 7,6 9,6 8,7 8,8 6,5 5,4 10,9 9,8 10,8 10,7 11,9 12,10 9,9 "
                  "8,9 11,6 11,7"),
      QuietRecord("quiet 15x15 e, 18 stones", 15,
                  "9,8 8,6 10,7 11,6 10,8 10,6 9,6 11,7 9,5 9,4 11,5 10,5 8,3 11,10 11,9 12,9 "
                  "10,11 12,8"),
      // Under renju 6,5 is forbidden to Black, the side that waits.
      QuietRecord("quiet 15x15 f, 19 stones", 15,
                  "8,6 8,8 8,5 9,7 10,6 10,7 8,4 8,3 7,6 6,6 6,7 9,4 11,6 9,6 9,5 11,7 8,7 7,7 "
                  "9,9"),
      QuietRecord("quiet 15x15 g, 28 stones", 15,
                  "9,8 9,7 7,7 6,7 7,8 8,8 7,9 7,10 7,6 7,5 8,6 9,5 6,5 8,7 5,6 6,6 4,7 3,8 "
                  "5,9 5,7 8,4 4,8 3,9 6,8 7,4 8,3 6,9 4,9"),
      // Under renju White, to move, wins by fours here; the evaluation
      // search finds it, the proof search's share does not.
      QuietRecord("quiet 15x15 h, 19 stones", 15,
                  "8,8 6,5 5,7 5,6 7,9 4,7 3,8 4,6 6,10 7,4 8,3 9,7 5,11 4,12 3,7 3,6 6,6 4,8 "
                  "4,5"),
      QuietRecord("quiet 15x15 i, 21 stones", 15,
                  "8,5 6,5 7,4 6,3 7,6 9,4 6,6 8,6 7,7 7,5 5,5 4,4 6,4 7,3 5,3 5,4 6,7 7,2 5,8 "
                  "4,9 8,1"),
      QuietRecord("quiet 15x15 j, 20 stones", 15,
                  "8,6 6,9 8,5 8,7 7,5 9,6 7,8 7,7 6,5 5,5 9,7 10,8 6,6 6,7 5,7 8,4 4,8 3,9 6,8 "
                  "5,8"),
      QuietRecord("quiet 20x20 a, 26 stones", 20,
                  "7,9 8,10 8,11 7,11 9,9 8,9 9,10 9,8 7,12 10,9 6,13 5,14 7,10 8,7 7,6 8,8 "
                  "8,6 7,8 10,8 6,9 9,6 6,6 6,8 7,5 11,6 10,6"),
      QuietRecord("quiet 20x20 b, 22 stones", 20,
                  "9,10 10,11 8,8 9,7 10,10 11,10 11,11 9,9 8,10 7,10 8,9 8,11 9,12 8,7 7,6 "
                  "9,8 7,8 10,7 7,7 11,7 12,7 7,5"),
      QuietRecord("quiet 20x20 c, 12 stones", 20,
                  "9,9 8,7 9,8 9,7 10,8 8,8 8,9 10,7 11,7 8,10 10,6 11,8"),
      QuietRecord("quiet 20x20 d, 21 stones", 20,
                  "11,10 9,7 9,8 8,7 10,7 8,9 8,8 7,8 7,7 6,9 5,10 6,7 5,6 6,8 6,6 9,9 7,9 7,6 "
                  "5,8 6,10 6,11"),
  };
  return positions;
}

// Quiet renju games with a cell forbidden to Black at the fight. Under the
// other rules the proof search decides them; under renju the evaluation
// search chooses, so they are searched under renju alone.
const std::vector<BenchPosition>& RenjuQuietPositions() {
  static const std::vector<BenchPosition> positions = {
      // Black to move; 8,12 is forbidden to it.
      QuietRecord("renju quiet 15x15 a, 28 stones", 15,
                  "8,7 9,9 9,6 7,8 8,6 8,8 6,6 7,6 6,8 7,7 7,9 8,10 6,7 6,5 6,10 6,9 10,10 7,5 "
                  "7,4 10,8 7,11 11,7 12,6 11,8 9,8 11,6 11,9 8,11"),
      // White to move; 5,10 is forbidden to Black.
      QuietRecord("renju quiet 15x15 b, 23 stones", 15,
                  "7,7 5,6 6,9 7,6 8,7 6,7 5,8 7,8 8,9 4,6 6,6 4,7 4,5 8,8 5,9 7,9 7,10 3,8 2,9 "
                  "6,11 4,9 3,9 4,10"),
      // Black to move; 15,10 is forbidden to it.
      QuietRecord("renju quiet 20x20 a, 26 stones", 20,
                  "9,10 8,10 8,9 9,9 10,11 7,8 12,13 11,12 10,8 10,10 11,11 9,11 10,12 12,8 "
                  "11,9 12,10 14,11 12,11 12,9 13,10 14,9 13,9 13,8 11,10 14,10 14,8"),
  };
  return positions;
}

std::uint64_t FixedClock() { return 0; }

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One search, its time added to the total.
MovePair TimedThink(const SearchLimits& limits, double& totalMs) {
  const Clock::time_point start = Clock::now();
  const MovePair move = Think(limits);
  totalMs += MillisecondsSince(start);
  return move;
}

std::string ProtocolMove(MovePair move) {
  char text[16];
  std::snprintf(text, sizeof text, "%d,%d", move.column - 1, move.row - 1);
  return text;
}

// Under AlphaBeta, what the evaluation search of the search just made
// computed, kept with the position's result.
void RecordEvaluation(SearchType searchType, BenchResult& result) {
  if (searchType != SearchType::AlphaBeta) return;
  BenchEvaluation evaluation;
  evaluation.depth = PlayingStats.depth;
  evaluation.score = PlayingStats.score;
  evaluation.nodes = PlayingStats.evaluationNodes;
  for (unsigned i = 0; i < PlayingStats.pvLength; ++i) {
    if (i > 0) evaluation.pv += ' ';
    evaluation.pv += ProtocolMove(CellMove(PlayingStats.pv[i]));
  }
  result.evaluations.push_back(evaluation);
}

// FNV-1a over the text of every position's result, each followed by ';'.
void HashMove(std::uint64_t& hash, const std::string& text) {
  for (char c : text + ";") {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
}

// Gives the time of its START.
double SetUpPosition(const BenchPosition& position) {
  InitHashKeys();  // the same generator state for every position
  const Clock::time_point start = Clock::now();
  StartGame(static_cast<std::uint16_t>(position.size + 2));
  const double startMs = MillisecondsSince(start);
  for (const BenchStone& stone : position.stones) {
    PlaceStone(static_cast<std::uint16_t>(stone.x + 1), static_cast<std::uint16_t>(stone.y + 1),
               stone.code);
  }
  return startMs;
}

}  // namespace

std::string BenchEvaluation::Text() const {
  char text[64];
  std::snprintf(text, sizeof text, "depth %d score %d positions %u pv", depth, score, nodes);
  return pv.empty() ? text : text + (" " + pv);
}

std::string BenchResult::EvaluationText() const {
  std::string text;
  for (const BenchEvaluation& evaluation : evaluations) {
    text += (text.empty() ? "" : " then ") + evaluation.Text();
  }
  return text;
}

const char* BenchRuleName(GameRule rule) {
  switch (rule) {
    case GameRule::ExactFive:
      return "exact-five";
    case GameRule::Renju:
      return "renju";
    default:
      return "freestyle";
  }
}

std::string BenchSummary::SignatureLine() const {
  char text[96];
  const bool freestyle = rule == GameRule::Freestyle;
  const bool proof = searchType == SearchType::Proof;
  std::snprintf(text, sizeof text, "signature %s%s%s%llu %016llx", proof ? "" : "alphabeta ",
                freestyle ? "" : BenchRuleName(rule), freestyle ? "" : " ",
                static_cast<unsigned long long>(totalNodes),
                static_cast<unsigned long long>(moveHash));
  return text;
}

std::uint64_t BenchSummary::NodesPerSecond() const {
  return searchMs > 0
             ? static_cast<std::uint64_t>(static_cast<double>(totalNodes) * 1000 / searchMs)
             : 0;
}

BenchSummary RunBench(GameRule rule, SearchType searchType) {
  // No clock decides anything: the searches stop at the node limit (or
  // earlier, on their own verdicts), never on time.
  SearchLimits limits;
  limits.nodeLimit = BenchNodeLimit;
  limits.clock = FixedClock;
  limits.timeBudget = NoTimeLimit;
  limits.searchType = searchType;

  BenchSummary summary;
  summary.rule = rule;
  summary.searchType = searchType;
  summary.moveHash = 14695981039346656037ull;
  std::vector<BenchPosition> positions = Positions();
  auto add = [&](const std::vector<BenchPosition>& more) {
    positions.insert(positions.end(), more.begin(), more.end());
  };
  if (rule != GameRule::Freestyle) add(RulePositions());
  if (searchType == SearchType::AlphaBeta) add(QuietPositions());
  if (searchType == SearchType::AlphaBeta && rule == GameRule::Renju) add(RenjuQuietPositions());
  for (const BenchPosition& position : positions) {
    SetGameRule(rule);
    const double startMs = SetUpPosition(position);
    if (summary.positions.empty()) summary.startMs = startMs;
    MovePair move = TimedThink(limits, summary.searchMs);
    BenchResult result{position.name, ProtocolMove(move), SearchNodeCount, {}, position.quiet};
    RecordEvaluation(searchType, result);
    if (position.replyX >= 0) {
      // The engine's move and the opponent's reply; the next search keeps
      // the part of the graph below them.
      PlaceStone(move.column, move.row, CellOwn);
      PlaceStone(static_cast<std::uint16_t>(position.replyX + 1),
                 static_cast<std::uint16_t>(position.replyY + 1), CellOther);
      move = TimedThink(limits, summary.searchMs);
      RecordEvaluation(searchType, result);
      result.move += " then " + ProtocolMove(move);
      result.nodes += SearchNodeCount;
    }
    summary.totalNodes += result.nodes;
    for (const BenchEvaluation& evaluation : result.evaluations) {
      summary.evaluationNodes += evaluation.nodes;
    }
    // The Proof type's hash covers the moves alone, as it always has.
    HashMove(summary.moveHash, result.evaluations.empty()
                                   ? result.move
                                   : result.move + " " + result.EvaluationText());
    summary.positions.push_back(result);
  }
  SetGameRule(GameRule::Freestyle);
  return summary;
}

}  // namespace tarvik
