// When the evaluation search starts another iteration: it stops sooner
// where its root has settled, later where it has not.
//
// The caller names an aim: where a root of average trouble would start its
// last iteration. After each iteration the span from the search's own start
// to the aim is scaled by what the root did:
//   - its best move changed in the iteration, or the one before: more time;
//   - its score fell against the iteration two before (same parity of
//     depth: scores swing between odd and even depths): more time;
//   - the same best move for several iterations: less time;
//   - the best move ahead of every other by a wide lead (the others' scores
//     are upper bounds, so the lead is at least this), or few root moves:
//     little time, the move is as good as forced.
// The next iteration starts only before that point and never past the
// latest start the caller allows; the hard bound that stops a running
// iteration is not moved.
#pragma once

#include <cstdint>

namespace tarvik {

// What the root did up to the iteration just completed.
struct RootTrend {
  unsigned rootMoves;
  unsigned bestChanges;  // of this iteration and the one before, those that changed the best move
  unsigned sameBest;     // iterations in a row, this one included, with this best move
  int scoreFall;         // the score two iterations before less this one; 0 before the third
  int lead;              // the best score less the highest bound on another move
};

// Gathers the trend from one completed iteration to the next.
class RootWatch {
 public:
  explicit RootWatch(unsigned rootMoves) : trend_{rootMoves, 0, 0, 0, 0} {}

  // After each completed iteration, depth 1 first: whether its best move
  // differs from the iteration before's, its score and its lead.
  void Note(bool changed, int score, int lead);
  const RootTrend& Trend() const { return trend_; }

 private:
  RootTrend trend_;
  bool changedBefore_ = false;
  int iterations_ = 0;
  int scoreBefore_ = 0;     // of the iteration before
  int scoreTwoBefore_ = 0;  // and of the one before that
};

// Where each term of the trend starts to count.
constexpr unsigned SettledIterations = 4;  // sameBest from which the root has settled
constexpr int FallMargin = 300;            // scoreFall from which the score has fallen
constexpr int WideLead = 1000;             // lead from which one move stands far ahead
constexpr unsigned FewRootMoves = 2;       // root moves up to which the move is all but forced

// The share, in percent, of the span up to the aim that the next iteration
// may start within; 100 for an average root.
unsigned AimPercent(const RootTrend& trend);

// The latest ms after the start at which the next iteration may start:
// beganMs + (aimMs - beganMs) * AimPercent / 100, at most latestMs.
std::uint32_t NextIterationStart(const RootTrend& trend, std::uint32_t beganMs, std::uint32_t aimMs,
                                 std::uint32_t latestMs);

}  // namespace tarvik
