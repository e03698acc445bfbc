// Which search chooses the engine's move.
//   - Proof: the proof-number search alone; where it proves nothing it plays
//     the root child whose win is hardest for the opponent to prove.
//   - AlphaBeta: the proof-number search first, on a share of the budget;
//     where it decides nothing, an evaluation search chooses the move.
#pragma once

#include <cstdint>

namespace tarvik {

enum class SearchType : std::uint8_t { Proof, AlphaBeta };

// The type a process starts with, before INFO search_type or the command
// line names one. The reference build stays the proof search, the engine
// the tests pin down; the tournament build plays with the type that proved
// the stronger in matches (scripts/package.sh reads this line).
constexpr SearchType TournamentSearchType = SearchType::Proof;
#ifdef TARVIK_TOURNAMENT
constexpr SearchType DefaultSearchType = TournamentSearchType;
#else
constexpr SearchType DefaultSearchType = SearchType::Proof;
#endif

}  // namespace tarvik
