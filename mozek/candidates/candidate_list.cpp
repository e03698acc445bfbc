#include "mozek/candidates/candidate_list.h"

#include "mozek/position/board.h"
#include "mozek/types.h"

namespace tarvik {

namespace {

// A held cell as one number: the value in the high bits and the complement
// of the cell index in the low 16, so that ordering keys greatest first
// orders by value, greatest first, and equal values by index, lowest first.
// All keys are distinct.
constexpr unsigned CellBits = 16;
constexpr std::uint64_t CellMask = (1u << CellBits) - 1;

std::uint64_t SortKey(std::uint32_t value, unsigned cell) {
  return (static_cast<std::uint64_t>(value) << CellBits) | (CellMask - cell);
}

std::uint16_t KeyCell(std::uint64_t key) {
  return static_cast<std::uint16_t>(CellMask - (key & CellMask));
}

}  // namespace

// Two passes. The first gathers the keys of every cell with a non-zero
// value, without a branch per cell (most cells of a position are 0 and the
// pattern is hard to predict). The second keeps the gathered keys sorted as
// they come: a new key goes directly after the last held key that is
// greater (a greater or equal value), so equal values stay in index order;
// once CandidateLimit keys are held a key gets in only by beating the last
// one strictly. The list itself is written once, at the end.
std::uint16_t SelectCandidates(std::uint16_t* list, const std::uint32_t* values) {
  std::uint16_t found[CellArraySize];
  unsigned foundCount = 0;
  const unsigned last = LastCell;
  for (unsigned cell = BoardWidth + 1u; cell <= last; ++cell) {
    found[foundCount] = static_cast<std::uint16_t>(cell);
    foundCount += values[cell] != 0;
  }

  std::uint64_t held[CandidateLimit + 1];
  unsigned count = 0;
  for (unsigned i = 0; i < foundCount; ++i) {
    const std::uint64_t key = SortKey(values[found[i]], found[i]);
    unsigned slot;  // the entry the new cell will take
    if (count < CandidateLimit) {
      slot = ++count;
    } else {
      if (key < held[CandidateLimit]) continue;
      slot = CandidateLimit;  // the last entry drops out
    }
    while (slot > 1 && held[slot - 1] < key) {
      held[slot] = held[slot - 1];
      --slot;
    }
    held[slot] = key;
  }
  for (unsigned i = 1; i <= count; ++i) list[i] = KeyCell(held[i]);
  return static_cast<std::uint16_t>(count);
}

}  // namespace tarvik
