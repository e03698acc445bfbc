// What the last playing search did, step by step, for tests, benchmarks
// and its report.
#pragma once

#include <cstdint>

#include "mozek/search/alphabeta.h"
#include "mozek/types.h"

namespace tarvik {

// The step whose choice the last playing search played.
enum class PlayingStep : std::uint8_t {
  Proof,       // step 1, or every root move was found lost
  RootCheck,   // step 2 proved the opponent lost after the move
  OnlyMove,    // one move left, after step 2 or a rejection in step 4: played as it is
  Evaluation,  // steps 3 and 4
};

// The steps as playing_search.h numbers them.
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

// Drops entry k of cells[0 .. count - 1], a move found lost, into the
// stats' lost moves.
void DropLostMove(std::uint16_t* cells, unsigned& count, unsigned k);

}  // namespace tarvik
