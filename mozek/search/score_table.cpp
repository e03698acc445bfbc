/*
 * Keeps search results in a table with one slot per index: the low bits of the key pick the slot,
 * and the full key stored there tells a hit from another position. AgeScoreTable has to run before
 * a search stores, because it both lets that search overwrite older entries and makes the next
 * clear take effect.
 */
#include "mozek/search/score_table.h"

#include <cstring>

#include "bcrt/large_table.h"
#include "mozek/position/keys.h"

namespace tarvik {

TARVIK_LARGE_TABLE ScoreEntry ScoreTable[ScoreTableSize];

namespace {

std::uint16_t CurrentAge = 1;
// Whether a search may have stored since the last clear: a game played by
// the proof search alone never writes the table, and its clear is skipped.
bool Written = false;

ScoreEntry& SlotOf(std::uint64_t key) { return ScoreTable[key & (ScoreTableSize - 1)]; }

}  // namespace

void PrepareScoreTable() { PrepareLargeTable(ScoreTable, sizeof ScoreTable); }

void ClearScoreTable() {
  if (!Written) return;
  std::memset(ScoreTable, 0, sizeof ScoreTable);
  Written = false;
}

void AgeScoreTable() {
  Written = true;
  CurrentAge = static_cast<std::uint16_t>(CurrentAge + 1 == 0 ? 1 : CurrentAge + 1);
}

const ScoreEntry* ProbeScore(std::uint64_t key) {
  const ScoreEntry& entry = SlotOf(key);
  // A cleared slot holds key 0, so without the bound test a key of 0 would hit it.
  return entry.key == key && entry.bound != ScoreBound::None ? &entry : nullptr;
}

void StoreScore(std::uint64_t key, int depth, int score, ScoreBound bound, std::uint16_t move) {
  ScoreEntry& entry = SlotOf(key);
  // Within one search, another position's depth 6 survives a store at depth 4 but not one at 6.
  if (entry.age == CurrentAge && entry.key != key && entry.depth > depth) return;
  if (entry.key == key && move == 0) move = entry.move;
  entry.key = key;
  entry.score = static_cast<std::int16_t>(score);
  entry.move = move;
  entry.depth = static_cast<std::int8_t>(depth);
  entry.bound = bound;
  entry.age = CurrentAge;
}

std::uint64_t ScoreKey(std::uint64_t positionKey, std::uint8_t mover) {
  return KeyWithPlayerToMove(positionKey, mover);
}

int ScoreToTable(int score, int ply) {
  // A win at ply 9 scores 29991; found at ply 5 it is stored as 29996, and read at ply 7 it gives
  // 29989.
  return score > WinBound ? score + ply : score < -WinBound ? score - ply : score;
}

int ScoreFromTable(int score, int ply) {
  return score > WinBound ? score - ply : score < -WinBound ? score + ply : score;
}

}  // namespace tarvik
