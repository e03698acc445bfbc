#include "mozek/evaluation/threat_map.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "bcrt/checks.h"
#include "bcrt/sse2.h"
#include "dyno/pattern_classes.h"
#include "dyno/pattern_tables.h"
#include "dyno/window_code.h"
#include "mozek/position/board.h"

namespace tarvik {

std::uint32_t CellScore1[CellArraySize];
std::uint32_t CellScore2[CellArraySize];
std::uint32_t CellScoreSum[CellArraySize];
std::uint8_t BoardSnapshotStorage[BoardStorageSize];
std::uint8_t RowDirty[LineTableSize];
std::uint8_t ColumnDirty[LineTableSize];
std::uint8_t AntiDiagonalDirty[DiagonalTableSize];
std::uint8_t DiagonalDirty[DiagonalTableSize];
std::uint32_t EvaluatedLineCount;
GameRules EvaluationRules;

namespace {

// The variant of the pattern tables that the kept pair numbers and the
// scores were made with.
PatternVariant MapVariant = PatternVariant::Freestyle;

// At most every inside cell of the largest board changes between two
// refreshes.
constexpr int MaxChangedCells = MaxBoardSize * MaxBoardSize;

// The pair number of every cell's window at the last refresh, for each
// direction in the order of DirectionStep: what the window's entries have
// added to the scores. 0 (the pair of two zero entries) after ClearCellScores.
std::uint8_t KeptPairs[4][CellArraySize];

// The lowest and the highest cell that changed on a line since it was last
// evaluated. Only the windows within five cells of a changed cell can differ
// from the snapshot's, so the line is re-evaluated from five cells before
// `low` to five cells after `high`. `high` 0 (never a cell of a line) means
// unknown: a flag set by other means than a change makes the whole line count.
struct ChangedSpan {
  std::uint16_t low = 0xFFFF;
  std::uint16_t high = 0;
};

ChangedSpan RowSpan[LineTableSize];
ChangedSpan ColumnSpan[LineTableSize];
ChangedSpan AntiDiagonalSpan[DiagonalTableSize];
ChangedSpan DiagonalSpan[DiagonalTableSize];

inline void Widen(ChangedSpan& span, unsigned d) {
  if (d < span.low) span.low = static_cast<std::uint16_t>(d);
  if (d > span.high) span.high = static_cast<std::uint16_t>(d);
}

// Applies the lifts a pair asks for to the neighbours of p on the line (added
// for the new window, withdrawn for the old one). A lift flag 1 lifts p - step,
// a flag 2 p + step, each in the score array of the entry's player.
inline void ApplyLifts(std::uint64_t pair, unsigned p, unsigned step, bool added) {
  const std::uint32_t bonus = added ? LiftBonus : 0u - LiftBonus;
  std::uint32_t* const scores[2] = {CellScore1, CellScore2};
  for (int player = 0; player < 2; ++player) {
    const std::uint32_t flag = static_cast<std::uint32_t>(pair >> (32 * player)) & LiftFlagMask;
    if (flag == 0) continue;
    const unsigned target = flag == LiftBefore ? p - step : p + step;
    scores[player][target] += bonus;
  }
}

// UpdateCell for pairs of which one asks for a lift: the lifts, then the
// values without their flags. Rare, so kept out of the cell loop.
[[gnu::noinline]] void SwapLiftingPair(std::uint64_t before, std::uint64_t after, unsigned p,
                                       unsigned step) {
  ApplyLifts(before, p, step, false);
  ApplyLifts(after, p, step, true);
  const std::uint64_t added = after & PairValueMask, withdrawn = before & PairValueMask;
  CellScore1[p] += static_cast<std::uint32_t>(added) - static_cast<std::uint32_t>(withdrawn);
  CellScore2[p] +=
      static_cast<std::uint32_t>(added >> 32) - static_cast<std::uint32_t>(withdrawn >> 32);
}

// The pair number of a window in the active index; every entry of a window
// whose centre holds a stone is 0, so such a window reads pair 0 (an entry
// that is always cached) instead of its own, without a branch.
inline std::uint8_t PairNumber(const std::uint8_t* index, std::uint32_t code) {
  return index[(code & WindowCentreMask) != 0 ? 0u : code];
}

// Swaps the contribution of p's window at the last refresh for its window on
// the board now (code), for both players. The old contribution comes from the
// pair number kept for the window, so only the new window is looked up. A
// window whose pair is the same adds x - x; there is no branch on it, since
// about half of the windows change their pair and such a branch would be
// mispredicted half of the time. Without lift flags a pair's entries are its
// values. `index` is the active index, loaded once per line.
[[gnu::always_inline]] inline void UpdateCell(const std::uint8_t* index, std::size_t p,
                                              unsigned step, std::uint8_t* kept,
                                              std::uint32_t code) {
  const std::uint8_t now = PairNumber(index, code), was = kept[p];
  kept[p] = now;
  const std::uint64_t before = ActivePatternPairs[was], after = ActivePatternPairs[now];
  if (((before | after) & PairLiftMask) != 0) [[unlikely]] {
    SwapLiftingPair(before, after, static_cast<unsigned>(p), step);
    return;
  }
  CellScore1[p] += static_cast<std::uint32_t>(after) - static_cast<std::uint32_t>(before);
  CellScore2[p] +=
      static_cast<std::uint32_t>(after >> 32) - static_cast<std::uint32_t>(before >> 32);
}

// Row of a cell index by a multiplication: d div w = (d * Reciprocal[w]) >> 16
// for every cell index d below CellArraySize and every board width w, since
// Reciprocal[w] exceeds 65536 / w by less than 1 and d * (that excess) / 65536
// stays below 1 / w.
struct RowReciprocals {
  std::uint32_t of[MaxBoardWidth + 1];
  constexpr RowReciprocals() : of{} {
    for (int w = 1; w <= MaxBoardWidth; ++w) of[w] = 65536u / static_cast<unsigned>(w) + 1u;
  }
};
constexpr RowReciprocals Reciprocal;

constexpr bool ReciprocalRowsExact() {
  for (unsigned w = MinBoardWidth; w <= MaxBoardWidth; ++w) {
    for (unsigned d = 0; d < CellArraySize; ++d) {
      if (((d * Reciprocal.of[w]) >> 16) != d / w) return false;
    }
  }
  return true;
}
static_assert(ReciprocalRowsExact());

// Sets the flags of the four lines through a cell. Flags of diagonals too
// short for five are set too; nothing reads them.
inline void MarkLinesThrough(unsigned d) {
  const unsigned w = BoardWidth;
  const unsigned y = (d * Reciprocal.of[w]) >> 16;
  const unsigned x = d - y * w;
  RowDirty[y] = 1;
  ColumnDirty[x] = 1;
  AntiDiagonalDirty[x + y] = 1;
  DiagonalDirty[w - 1 + y - x] = 1;  // n + 1 + y - x
  Widen(RowSpan[y], d);
  Widen(ColumnSpan[x], d);
  Widen(AntiDiagonalSpan[x + y], d);
  Widen(DiagonalSpan[w - 1 + y - x], d);
}

// The list of changed cells has room for the inside cells only: nothing
// writes a border cell between two STARTs.
inline void CheckChangedCell(int count, unsigned d) {
  TARVIK_CHECK(Board[d] != CellBorder && BoardSnapshot[d] != CellBorder,
               "border cells never change");
  TARVIK_CHECK(count < MaxChangedCells, "at most every inside cell changes between refreshes");
}

// Marks the lines through the cell d + k for every byte k of `diff` that is
// not 0 (the first byte is the lowest) and lists those cells.
inline int MarkDiffering(unsigned d, std::uint64_t diff, std::uint16_t* changed, int count) {
  while (diff != 0) {
    const unsigned k = static_cast<unsigned>(std::countr_zero(diff)) / 8;
    MarkLinesThrough(d + k);
    CheckChangedCell(count, d + k);
    changed[count++] = static_cast<std::uint16_t>(d + k);
    diff &= ~(std::uint64_t{0xFF} << (8 * k));
  }
  return count;
}

// Compares the board with the snapshot from w + 1 to LastCell, marks the
// lines through every cell that differs and lists those cells, in increasing
// order. Few cells change between two refreshes, so the cells are compared
// sixteen (or eight) at a time and only the differing ones are visited.
int MarkChangedLines(std::uint16_t* changed) {
  static_assert(std::endian::native == std::endian::little, "byte k of a word is cell d + k");
  const unsigned end = LastCell + 1u;
  int count = 0;
  unsigned d = BoardWidth + 1u;
#if TARVIK_USE_SSE2
  for (; d + 16 <= end; d += 16) {
    const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Board + d));
    const __m128i then = _mm_loadu_si128(reinterpret_cast<const __m128i*>(BoardSnapshot + d));
    auto differ = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(now, then))) ^ 0xFFFFu;
    while (differ != 0) {
      const unsigned k = static_cast<unsigned>(std::countr_zero(differ));
      MarkLinesThrough(d + k);
      CheckChangedCell(count, d + k);
      changed[count++] = static_cast<std::uint16_t>(d + k);
      differ &= differ - 1;
    }
  }
#endif
  for (; d + 8 <= end; d += 8) {
    std::uint64_t now, then;
    std::memcpy(&now, Board + d, sizeof now);
    std::memcpy(&then, BoardSnapshot + d, sizeof then);
    if (now != then) count = MarkDiffering(d, now ^ then, changed, count);
  }
  for (; d < end; ++d) {
    if (Board[d] != BoardSnapshot[d]) {
      MarkLinesThrough(d);
      CheckChangedCell(count, d);
      changed[count++] = static_cast<std::uint16_t>(d);
    }
  }
  return count;
}

#if TARVIK_USE_SSE2
// The flags from..to as bits, bit k for the flag from + k, read in at most two
// 16-byte blocks: from..from + 15 and, on a longer range, to - 15..to. Both
// lie inside the flag array for the ranges a refresh reads (rows and columns
// from 1, diagonals from 6, none past its array), which span fewer than 32.
inline std::uint32_t FlagBits(const std::uint8_t* flags, unsigned from, unsigned to) {
  static_assert(1 + 15 < sizeof RowDirty && 1 + 15 < sizeof ColumnDirty);
  static_assert(6 + 15 < sizeof DiagonalDirty && 6 + 15 < sizeof AntiDiagonalDirty);
  static_assert(2 * MaxBoardSize - 4 - 6 < 32);
  const auto set_in = [flags](unsigned k) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(flags + k));
    const int clear = _mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_setzero_si128()));
    return static_cast<std::uint32_t>(clear) ^ 0xFFFFu;
  };
  TARVIK_CHECK(from <= to && to - from < 32, "a refresh reads a range of 1 to 32 line flags");
  const unsigned span = to - from;
  std::uint32_t bits = set_in(from);
  if (span >= 16) bits |= set_in(to - 15) << (span - 15);
  return bits & (0xFFFFFFFFu >> (31 - span));
}

// Re-evaluates the lines whose flags from..to are set, in increasing order,
// and clears those flags. Most flags are clear, so only the set ones are
// visited.
template <typename Evaluate>
void EvaluateFlagged(std::uint8_t* flags, unsigned from, unsigned to, Evaluate evaluate) {
  for (std::uint32_t bits = FlagBits(flags, from, to); bits != 0; bits &= bits - 1) {
    const unsigned k = from + static_cast<unsigned>(std::countr_zero(bits));
    evaluate(k);
    flags[k] = 0;
  }
}
#else
// Re-evaluates the lines whose flags from..to are set, in increasing order,
// and clears those flags. Most flags are clear, so they are read eight at a
// time and only the set ones are visited.
template <typename Evaluate>
void EvaluateFlagged(std::uint8_t* flags, unsigned from, unsigned to, Evaluate evaluate) {
  unsigned k = from;
  for (; k + 8 <= to + 1; k += 8) {
    std::uint64_t word;
    std::memcpy(&word, flags + k, sizeof word);
    if (word == 0) continue;
    constexpr std::uint64_t clear = 0;
    std::memcpy(flags + k, &clear, sizeof clear);
    while (word != 0) {
      const unsigned byte = static_cast<unsigned>(std::countr_zero(word)) / 8;
      evaluate(k + byte);
      word &= ~(std::uint64_t{0xFF} << (8 * byte));
    }
  }
  for (; k <= to; ++k) {
    if (flags[k] != 0) {
      evaluate(k);
      flags[k] = 0;
    }
  }
}
#endif

// The window slides along the line from `from` to `to`: the code holds the
// last eleven cells shifted in, so after shifting in the cell five steps
// ahead of p its centre digit is p. The cells ahead run up to the border
// cell after the line, and past it empty cells are shifted in. The pair
// numbers kept for the line's direction are `kept`.
//
// The slide starts from the window of the cell before `from` (the border
// cell when `from` is the line's first cell), read from the line alone: the
// cells before the border cell ahead of the line count as empty, and every
// line has at least five cells, so the window never reaches past the border
// cell after the line. The cells it reads lie at most five steps from
// `from`, in the board's storage.
void SlideLine(unsigned first, unsigned last, unsigned step, std::uint8_t* kept, unsigned from,
               unsigned to) {
  ++EvaluatedLineCount;
  const std::uint8_t* const board = Board;
  const std::uint8_t* const index = ActivePatternIndex;
  std::uint32_t code = SlideStartCode(board, first, step, from);
  // The cell ahead of p is on the board up to the border cell after the line
  // (p = last - 4 steps); past it empty cells are shifted in. The indices are
  // machine words, so that nothing is widened in the cell loops.
  const std::size_t s5 = 5 * step, on_board_end = last - 3 * step;  // first p past it
  const std::size_t update_end = std::min(std::size_t{to} + step, on_board_end);
  std::size_t p = from;
  for (; p < update_end; p += step) {
    code = ShiftIntoWindow(code, board[p + s5]);
    UpdateCell(index, p, step, kept, code);
  }
  for (; p <= to; p += step) {
    code = ShiftIntoWindow(code, CellEmpty);
    UpdateCell(index, p, step, kept, code);
  }
}

// The line from first to last, re-evaluated over the span of its changes
// (the whole line when the span is unknown), and the span cleared.
void EvaluateSpan(unsigned first, unsigned last, unsigned step, std::uint8_t* kept,
                  ChangedSpan& span) {
  unsigned from = first, to = last;
  if (span.high != 0) {
    if (span.low >= first + 5 * step) from = span.low - 5 * step;
    if (span.high + 5 * step < last) to = span.high + 5 * step;
  }
  span = ChangedSpan{};
  SlideLine(first, last, step, kept, from, to);
}

// Rows and columns 1 .. n, then anti-diagonals and diagonals 6 .. 2n - 4.
void EvaluateDirtyLines() {
  const std::uint16_t w = BoardWidth;
  const unsigned n = w - 2u;
  EvaluateFlagged(RowDirty, 1, n, [](unsigned y) {
    EvaluateSpan(RowFirst[y], RowLast[y], 1, KeptPairs[0], RowSpan[y]);
  });
  EvaluateFlagged(ColumnDirty, 1, n, [w](unsigned x) {
    EvaluateSpan(ColumnFirst[x], ColumnLast[x], w, KeptPairs[2], ColumnSpan[x]);
  });
  const auto anti_step = static_cast<std::uint16_t>(w - 1);
  EvaluateFlagged(AntiDiagonalDirty, 6, 2 * n - 4, [anti_step](unsigned c) {
    EvaluateSpan(AntiDiagonalFirst[c], AntiDiagonalLast[c], anti_step, KeptPairs[1],
                 AntiDiagonalSpan[c]);
  });
  const auto diagonal_step = static_cast<std::uint16_t>(w + 1);
  EvaluateFlagged(DiagonalDirty, 6, 2 * n - 4, [diagonal_step](unsigned c) {
    EvaluateSpan(DiagonalFirst[c], DiagonalLast[c], diagonal_step, KeptPairs[3], DiagonalSpan[c]);
  });
}

// Every line a refresh reads is flagged, to be re-evaluated whole: its span
// reaches from index 0 to 0xFFFF, beyond both ends, and stays so whatever
// changes are added to it.
void MarkEveryLine() {
  constexpr ChangedSpan whole{0, 0xFFFF};
  const unsigned n = BoardWidth - 2u;
  for (unsigned k = 1; k <= n; ++k) {
    RowDirty[k] = ColumnDirty[k] = 1;
    RowSpan[k] = ColumnSpan[k] = whole;
  }
  for (unsigned c = 6; c + 4 <= 2 * n; ++c) {
    AntiDiagonalDirty[c] = DiagonalDirty[c] = 1;
    AntiDiagonalSpan[c] = DiagonalSpan[c] = whole;
  }
}

// Makes the tables of the evaluation rule active. When their variant is not
// the one the map was made with, the kept pair numbers mean other entries
// now: the map starts again from nothing and every line is re-evaluated.
// Out of line: a freestyle game never calls it, and the refresh's loops keep
// their registers.
[[gnu::noinline]] void FollowEvaluationRule() {
  const PatternVariant wanted = VariantOf(EvaluationRules);
  if (wanted != ActivePatternVariant) SelectPatternVariant(wanted);
  if (wanted == MapVariant) return;
  MapVariant = wanted;
  ClearCellScores();
  MarkEveryLine();
}

// CellScoreSum := CellScore1 + CellScore2 from w + 1 to LastCell, eight
// entries at a time in two vector adds where there are vector registers.
void SumScores() {
  const unsigned end = LastCell + 1u;
  unsigned d = BoardWidth + 1u;
#if TARVIK_USE_SSE2
  for (; d + 8 <= end; d += 8) {
    const auto* one = reinterpret_cast<const __m128i*>(CellScore1 + d);
    const auto* two = reinterpret_cast<const __m128i*>(CellScore2 + d);
    auto* sum = reinterpret_cast<__m128i*>(CellScoreSum + d);
    _mm_storeu_si128(sum, _mm_add_epi32(_mm_loadu_si128(one), _mm_loadu_si128(two)));
    _mm_storeu_si128(sum + 1, _mm_add_epi32(_mm_loadu_si128(one + 1), _mm_loadu_si128(two + 1)));
  }
#endif
  for (; d + 4 <= end; d += 4) {
    CellScoreSum[d] = CellScore1[d] + CellScore2[d];
    CellScoreSum[d + 1] = CellScore1[d + 1] + CellScore2[d + 1];
    CellScoreSum[d + 2] = CellScore1[d + 2] + CellScore2[d + 2];
    CellScoreSum[d + 3] = CellScore1[d + 3] + CellScore2[d + 3];
  }
  for (; d < end; ++d) CellScoreSum[d] = CellScore1[d] + CellScore2[d];
}

}  // namespace

// The snapshot differs from the board only in the listed inside cells:
// nothing else of the board is written between two ResetGames, and ResetGame
// copies the whole board. So copying those cells makes it a copy of Board.
// A freestyle game, whose tables are active and whose map was made with
// them, pays one test for the rule.
void RefreshEvaluation() {
  if (TablesPending != 0) BuildPatternTables();
  const unsigned variants = static_cast<unsigned>(EvaluationRules.rule) |
                            static_cast<unsigned>(MapVariant) |
                            static_cast<unsigned>(ActivePatternVariant);
  if (variants != 0) [[unlikely]]
    FollowEvaluationRule();
  std::uint16_t changed[MaxChangedCells];
  const int count = MarkChangedLines(changed);
  EvaluateDirtyLines();
  SumScores();
  for (int k = 0; k < count; ++k) BoardSnapshot[changed[k]] = Board[changed[k]];
}

void EvaluateLine(std::uint16_t first, std::uint16_t last, std::uint16_t step) {
  const unsigned w = BoardWidth;
  const int direction = step == 1 ? 0 : step == w - 1 ? 1 : step == w ? 2 : 3;
  SlideLine(first, last, step, KeptPairs[direction], first, last);
}

void ClearCellScores() {
  for (unsigned i = BoardWidth + 1u; i <= LastCell; ++i) {
    CellScore1[i] = 0;
    CellScore2[i] = 0;
  }
  std::memset(KeptPairs, 0, sizeof KeptPairs);
}

// Rows and columns 1 .. n, diagonals 6 .. 2n - 4: the lines a refresh reads.
void ClearDirtyFlags() {
  const unsigned n = BoardWidth - 2u;
  for (unsigned k = 1; k <= n; ++k) {
    RowDirty[k] = 0;
    ColumnDirty[k] = 0;
  }
  for (unsigned c = 6; c + 4 <= 2 * n; ++c) {
    AntiDiagonalDirty[c] = 0;
    DiagonalDirty[c] = 0;
  }
  for (ChangedSpan* spans : {RowSpan, ColumnSpan}) std::fill_n(spans, LineTableSize, ChangedSpan{});
  for (ChangedSpan* spans : {AntiDiagonalSpan, DiagonalSpan}) {
    std::fill_n(spans, DiagonalTableSize, ChangedSpan{});
  }
}

void TakeBoardSnapshot() { std::memcpy(BoardSnapshotStorage, BoardStorage, BoardStorageSize); }

}  // namespace tarvik
