// The table of the search for a win by fours: what a search from a position
// with a given attacker to move found, so that the same position, reached
// again by other fours or at another leaf of the evaluation search, is
// answered without the search.
//
// Fixed size, set up before play: 2^14 entries of 16 bytes, 256 KiB. One
// entry per slot, always replaced. Cleared at every new game and whenever
// the rule changes (a result holds only under the rule it was found by).
#pragma once

#include <cstdint>

namespace tarvik {

// What a search found with its fours budget. Win: a win within the budget
// (so within any larger one). Fail: no win within it, every line followed
// to its end (so none within a smaller one). Cut: it ran out of positions
// first (nodes is the allowance it had): the same search with no more
// positions and the same budget runs out again.
enum class FourResult : std::uint8_t { None, Win, Fail, Cut };

struct FourEntry {
  std::uint64_t key;
  std::uint16_t nodes;  // Cut: the positions it was allowed
  std::int8_t fours;
  FourResult result;
  std::uint32_t unused;
};
static_assert(sizeof(FourEntry) == 16);

constexpr std::uint32_t FourTableBits = 14;
constexpr std::uint32_t FourTableSize = 1u << FourTableBits;

// A budget above every search's: a result that no number of fours changes.
constexpr int AnyFours = 127;

// Every entry empty (a table nothing was stored in since is left as it is).
void ClearFourTable();

// The table's key of the position (its PositionKey) with `attacker` to move.
std::uint64_t FourKey(std::uint64_t positionKey, std::uint8_t attacker);

// What the table says of a search from the key's position with this budget
// and this allowance of positions: Win, Fail or Cut where an entry decides
// it, else None.
FourResult ProbeFour(std::uint64_t key, int fours, std::uint32_t allowance);

// Records a search's result; for Cut, allowance is what it was allowed.
void StoreFour(std::uint64_t key, int fours, FourResult result, std::uint32_t allowance);

}  // namespace tarvik
