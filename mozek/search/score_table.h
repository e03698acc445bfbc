// The evaluation search's transposition table: one entry per slot, indexed
// by the low bits of the position's key with the side to move mixed in,
// replaced by depth within a search and always by a newer search.
//
// Fixed size, set up before play: 2^18 entries of 16 bytes, 4 MiB in both
// builds.
#pragma once

#include <cstdint>

namespace tarvik {

// Scores: a win at ply p from the root is WinScore - p; anything beyond
// WinBound in size is decided.
constexpr int WinScore = 30000;
constexpr int WinBound = WinScore - 1000;

// What a stored score says about the position's true score.
enum class ScoreBound : std::uint8_t { None, Exact, Lower, Upper };

struct ScoreEntry {
  std::uint64_t key;
  std::int16_t score;
  std::uint16_t move;  // best or refuting cell, 0 for none
  std::int8_t depth;
  ScoreBound bound;
  std::uint16_t age;  // the search that wrote it
};
static_assert(sizeof(ScoreEntry) == 16);

constexpr std::uint32_t ScoreTableBits = 18;
constexpr std::uint32_t ScoreTableSize = 1u << ScoreTableBits;

extern ScoreEntry ScoreTable[ScoreTableSize];

// Faults the table in; once per process, before the first search.
void PrepareScoreTable();

// Every entry empty; run at every new game (a table no search has written
// since is left as it is).
void ClearScoreTable();

// A new search, before its first store: entries of earlier ones give way
// to any store.
void AgeScoreTable();

// The entry of the key, or nullptr.
const ScoreEntry* ProbeScore(std::uint64_t key);

void StoreScore(std::uint64_t key, int depth, int score, ScoreBound bound, std::uint16_t move);

// The table's key of a position (its PositionKey) with `mover` to move: the
// same stones with the other side to move are another entry.
std::uint64_t ScoreKey(std::uint64_t positionKey, std::uint8_t mover);

// A decided score is stored as its distance from the position itself, so
// that a position reached at another ply reads the same win or loss:
// ScoreToTable of a score found at ply, ScoreFromTable of an entry read at
// ply. Undecided scores pass unchanged.
int ScoreToTable(int score, int ply);
int ScoreFromTable(int score, int ply);

}  // namespace tarvik
