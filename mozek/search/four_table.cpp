/*
 * Keeps one four-search result per slot, the newest store replacing the last, and answers a probe
 * only where the stored fours and allowance settle it.
 */
#include "mozek/search/four_table.h"

#include <cstring>

#include "mozek/position/keys.h"

namespace tarvik {

namespace {

FourEntry FourTable[FourTableSize];
bool Written = false;

FourEntry& SlotOf(std::uint64_t key) { return FourTable[key & (FourTableSize - 1)]; }

}  // namespace

void ClearFourTable() {
  if (!Written) return;
  std::memset(FourTable, 0, sizeof FourTable);
  Written = false;
}

std::uint64_t FourKey(std::uint64_t positionKey, std::uint8_t attacker) {
  return KeyWithPlayerToMove(positionKey, attacker);
}

FourResult ProbeFour(std::uint64_t key, int fours, std::uint32_t allowance) {
  const FourEntry& entry = SlotOf(key);
  if (entry.key != key) return FourResult::None;
  switch (entry.result) {
    case FourResult::Win:
      // A win within 3 fours holds for a budget of 5, but not for 2.
      return entry.fours <= fours ? FourResult::Win : FourResult::None;
    case FourResult::Fail:
      // The other way round: no win within 5 fours means none within 3.
      return entry.fours >= fours ? FourResult::Fail : FourResult::None;
    case FourResult::Cut:
      // A search cut off with 400 positions left says nothing about one that has 500.
      return entry.fours == fours && allowance <= entry.nodes ? FourResult::Cut : FourResult::None;
    case FourResult::None:
      break;
  }
  return FourResult::None;
}

void StoreFour(std::uint64_t key, int fours, FourResult result, std::uint32_t allowance) {
  Written = true;
  FourEntry& entry = SlotOf(key);
  entry.key = key;
  // Clamped, not wrapped: 70000 is kept as 65535, so a cut-off probed again with 70000 is searched
  // anew.
  entry.nodes = static_cast<std::uint16_t>(allowance > 0xFFFFu ? 0xFFFFu : allowance);
  entry.fours = static_cast<std::int8_t>(fours);
  entry.result = result;
}

}  // namespace tarvik
