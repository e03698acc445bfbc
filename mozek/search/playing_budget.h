// The playing search's budgets of one move: its time and nodes, and the
// share of each that every step may use.
#pragma once

#include <cstdint>

#include "mozek/search/search_limits.h"

namespace tarvik {

// Where each step ends, in percent of the move's time budget: the
// evaluation search, which chooses most moves, gets the most of it.
constexpr std::uint32_t ProofStepEnd = 10;
constexpr std::uint32_t RootChecksEnd = 25;
// The evaluation search starts its last depth near IterationsAim in a root
// of average trouble, sooner in a settled or forced one, later in one whose
// best move or score moves, but never past IterationsEnd
// (iteration_time.h); EvaluationStopMs stops it.
constexpr std::uint32_t IterationsAim = 50;
constexpr std::uint32_t IterationsEnd = 75;
constexpr std::uint32_t EvaluationEnd = 85;
constexpr std::uint32_t VerificationEnd = 97;
// The verification needs its nodes rather than a share of the time: on a
// long turn the evaluation search stops later than EvaluationEnd, as long
// as this many ms stay for the verification.
constexpr std::uint32_t VerificationReserveMs = 1000;

// And in percent of a node limit, when one is given: in a fixed-node game
// the solver's questions need their nodes as much as the evaluation search.
constexpr std::uint32_t ProofStepNodesEnd = 20;
constexpr std::uint32_t RootChecksNodesEnd = 40;
constexpr std::uint32_t EvaluationNodesEnd = 65;
constexpr std::uint32_t VerificationNodesEnd = 97;

// percent of whole, rounded down.
std::uint32_t Share(std::uint32_t whole, std::uint32_t percent);

// The budgets of one move: time from the start, and nodes.
struct MoveBudget {
  const SearchLimits* limits;
  std::uint64_t start;
  std::uint32_t timeMs;
  std::uint32_t nodes;  // every position of every search
  std::uint32_t used = 0;

  // Ms since the start on the limits' clock.
  std::uint32_t Elapsed() const;
  // Ms left until the given share of the time budget.
  std::uint32_t TimeUntil(std::uint32_t percent) const;
  // Nodes left until the given share of the node limit.
  std::uint32_t NodesUntil(std::uint32_t percent) const;
};

// Where the evaluation search stops, in ms after the move's start, for a
// budget of timeMs: EvaluationEnd's share, or on a long turn
// VerificationReserveMs before VerificationEnd's.
std::uint32_t EvaluationStopMs(std::uint32_t timeMs);

// The node limit a move's shares are taken of: the smaller of the limits'
// two, or none (NoNewNodeLimit) when neither binds below the pool's cap.
std::uint32_t PlayingNodeBudget(const SearchLimits& limits);

}  // namespace tarvik
