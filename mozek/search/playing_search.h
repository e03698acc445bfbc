// The playing search (search type AlphaBeta): the proof-number search
// decides what it can, the evaluation search chooses among the rest.
//
// In order, each on its share of the time budget and of the node limit
// (without a node limit the evaluation search runs on time alone: it takes
// nothing from the pool):
//   1. the proof-number search of the Proof type from a fresh graph; a root
//      it decides, a single move, or the first two stones of a game end
//      the move there, with its choice;
//   2. the solver, after each root move, on whether the opponent then wins
//      by force: such moves drop out with those the proof search proved
//      lost, and a move after which the opponent is proved to lose is
//      played at once;
//   3. the evaluation search over the moves left;
//   4. the solver, with a larger bound, on the move the evaluation search
//      chose: when it finds the move lost, the move drops out and the
//      evaluation search chooses again.
// Nothing is kept for the next search: the solver calls overwrite the graph.
#pragma once

#include <cstdint>

#include "mozek/search/alphabeta.h"
#include "mozek/search/search_limits.h"
#include "mozek/search/think.h"
#include "mozek/types.h"

namespace tarvik {

// Where each step ends, in percent of the move's time budget: the
// evaluation search, which chooses most moves, gets the most of it.
constexpr std::uint32_t ProofStepEnd = 10;
constexpr std::uint32_t RootChecksEnd = 25;
constexpr std::uint32_t IterationsEnd = 55;  // the evaluation search starts no new depth
constexpr std::uint32_t EvaluationEnd = 85;
constexpr std::uint32_t VerificationEnd = 97;

// And in percent of a node limit, when one is given: in a fixed-node game
// the solver's questions need their nodes as much as the evaluation search.
constexpr std::uint32_t ProofStepNodesEnd = 20;
constexpr std::uint32_t RootChecksNodesEnd = 40;
constexpr std::uint32_t EvaluationNodesEnd = 65;
constexpr std::uint32_t VerificationNodesEnd = 97;

// The step whose choice the last playing search played.
enum class PlayingStep : std::uint8_t {
  Proof,       // step 1, or every root move was found lost
  RootCheck,   // step 2 proved the opponent lost after the move
  OnlyMove,    // one move left, after step 2 or a rejection in step 4: played as it is
  Evaluation,  // steps 3 and 4
};

// What the last playing search did, for tests and benchmarks.
struct PlayingSearchStats {
  PlayingStep step;
  // The root moves left after step 1 and after step 2, in order; both empty
  // when step 1 decided the move.
  std::uint16_t afterProof[CandidateLimit + 1];
  unsigned afterProofCount;
  std::uint16_t afterChecks[CandidateLimit + 1];
  unsigned afterChecksCount;
  // Ms after the move's start on the limits' clock at which step 1, step 2,
  // the first step 3 (the one with time left for it) and the last step 4
  // ended; 0 for a step that did not run.
  std::uint32_t proofEndMs;
  std::uint32_t checksEndMs;
  std::uint32_t evaluationEndMs;
  std::uint32_t verificationEndMs;
  unsigned verifications;         // step 4's solver calls
  std::uint32_t proofNodes;       // step 1
  std::uint32_t solverNodes;      // steps 2 and 4
  std::uint32_t evaluationNodes;  // step 3, its four searches included
  std::uint32_t evaluationMs;     // step 3's time on the limits' clock
  int depth;                      // step 3's last depth, 0 when it did not run
  int score;                      // and its score for the engine
  std::uint16_t pv[PvCapacity];   // and its principal variation, the move first
  unsigned pvLength;
  // The root moves found lost, by the proof search or the solver; none of
  // them is played while another move is left.
  std::uint16_t lost[CandidateLimit + 1];
  unsigned lostCount;
  unsigned lostByChecks;  // of them, those found by step 1 and step 2 (the first ones)
};
extern PlayingSearchStats PlayingStats;

// The node limit a move's shares are taken of: the smaller of the limits'
// two, or none (NoNewNodeLimit) when neither binds below the pool's cap.
std::uint32_t PlayingNodeBudget(const SearchLimits& limits);

// Think for SearchType::AlphaBeta; SearchNodeCount ends as the positions
// all its searches evaluated.
MovePair ThinkAlphaBeta(const SearchLimits& limits);

}  // namespace tarvik
