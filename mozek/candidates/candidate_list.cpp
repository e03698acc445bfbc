#include "mozek/candidates/candidate_list.h"

#include <bit>

#include "bcrt/checks.h"
#include "bcrt/sse2.h"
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
std::uint16_t SelectCandidatesPlain(std::uint16_t* list, const std::uint32_t* values) {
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

#if TARVIK_USE_SSE2

namespace {

// The fast path works on a one-byte code per cell, min(value / 4, 255),
// sixteen cells to a chunk, and skips the chunks that are all 0:
//   1. pack the codes of the scanned range;
//   2. find the threshold code: the greatest code that at least
//      CandidateLimit cells reach (0 when fewer cells are non-zero), by a
//      bit-by-bit search that counts the cells reaching a trial code;
//   3. gather, in index order, the cells above the threshold (fewer than
//      CandidateLimit) and the cells at it;
//   4. place the cells above by rank, the number of them whose key is
//      greater, a key being the value over the cell's place in index
//      order (so that equal values go to the lower index); the cells at the
//      threshold, all of one value below theirs, fill the rest of the list
//      in index order.
// This is exact while every value is a multiple of 4 below 2^KeyValueBits
// (the codes are then the values divided by 4 and the keys fit 31 bits, the
// signed range of the ranking's comparisons) and the threshold code is
// below 255 (a code of 255 stands for every value of 1020 and more). Values
// are sums of pattern classes, all multiples of 4 and far below that;
// anything else goes the plain way.
constexpr int ChunkCells = 16;
constexpr int MaxChunks = (CellArraySize + ChunkCells - 1) / ChunkCells;
constexpr unsigned PlaceBits = 5;  // a place among the cells above, 0 .. 31
static_assert(CandidateLimit <= (1u << PlaceBits));
constexpr unsigned KeyValueBits = 31 - PlaceBits;  // 26
// The bits of a value that send the list the plain way: its two lowest, and
// every bit from KeyValueBits up.
constexpr std::uint32_t OutOfRange = ~((1u << KeyValueBits) - 4);
constexpr int SaturatedCode = 255;
// The last chunk reads at most ChunkCells - 1 entries past LastCell.
static_assert((MaxBoardWidth - 1) * MaxBoardWidth - 2 + ChunkCells - 1 < CellArraySize);

// Codes are stored with the top bit flipped, so that the signed byte
// comparison of SSE2 compares them as unsigned.
constexpr int CodeBias = 0x80;

__m128i BiasedCode(int code) { return _mm_set1_epi8(static_cast<char>(code ^ CodeBias)); }

// The codes of the scanned range, and a copy of the chunks that hold a
// non-zero code (the only ones the counts need) with their places.
struct Codes {
  __m128i all[MaxChunks];
  __m128i held[MaxChunks];
  std::uint8_t heldChunk[MaxChunks];
  unsigned heldCount;
};

// Packs sixteen values into codes.
__m128i PackCodes(const __m128i v[4]) {
  const __m128i low = _mm_packs_epi32(_mm_srli_epi32(v[0], 2), _mm_srli_epi32(v[1], 2));
  const __m128i high = _mm_packs_epi32(_mm_srli_epi32(v[2], 2), _mm_srli_epi32(v[3], 2));
  return _mm_xor_si128(_mm_packus_epi16(low, high), BiasedCode(0));
}

// ChunkCells lanes kept, then as many dropped.
constexpr std::uint32_t KeepLanes[2 * ChunkCells] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
                                                     ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};

// Fills codes for the cells first to last (lanes past last count as 0);
// gives the OR of every value in the range.
std::uint32_t ScanCodes(Codes& codes, const std::uint32_t* values, unsigned first, unsigned last) {
  const unsigned total = (last - first) / ChunkCells + 1;
  __m128i any = _mm_setzero_si128();
  __m128i v[4];
  const std::uint32_t* p = values + first;
  for (unsigned c = 0; c + 1 < total; ++c, p += ChunkCells) {
    for (int j = 0; j < 4; ++j) {
      v[j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * j));
      any = _mm_or_si128(any, v[j]);
    }
    codes.all[c] = PackCodes(v);
  }
  // The last chunk keeps its first inRange lanes, 1 to ChunkCells.
  const unsigned inRange = last - first - (total - 1) * ChunkCells + 1;
  const std::uint32_t* keepMask = KeepLanes + ChunkCells - inRange;
  for (int j = 0; j < 4; ++j) {
    const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(keepMask + 4 * j));
    v[j] = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * j)), keep);
    any = _mm_or_si128(any, v[j]);
  }
  codes.all[total - 1] = PackCodes(v);

  // Kept apart from the packing, which would otherwise wait on the count.
  unsigned held = 0;
  for (unsigned c = 0; c < total; ++c) {
    codes.held[held] = codes.all[c];
    codes.heldChunk[held] = static_cast<std::uint8_t>(c);
    held += _mm_movemask_epi8(_mm_cmpeq_epi8(codes.all[c], BiasedCode(0))) != 0xFFFF;
  }
  codes.heldCount = held;

  any = _mm_or_si128(any, _mm_srli_si128(any, 8));
  any = _mm_or_si128(any, _mm_srli_si128(any, 4));
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(any));
}

// For each of the sixteen lanes, how many of the first count chunks hold a
// code above the limit in it (at most MaxChunks). Out of line: inlined where
// the lanes are summed, the compiler copies the counts around on every step.
[[gnu::noinline]] __m128i CountAboveByLane(const __m128i* chunks, unsigned count, __m128i limit) {
  __m128i counts = _mm_setzero_si128();
  for (unsigned c = 0; c < count; ++c)
    counts = _mm_sub_epi8(counts, _mm_cmpgt_epi8(chunks[c], limit));
  return counts;
}

// The number of cells whose code reaches `code`, 1 to 255.
unsigned CountReaching(const Codes& codes, int code) {
  const __m128i counts = CountAboveByLane(codes.held, codes.heldCount, BiasedCode(code - 1));
  const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
  return static_cast<unsigned>(_mm_cvtsi128_si32(sums) +
                               _mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
}

// The greatest code that at least CandidateLimit cells reach, 0 if none:
// one count per bit, from the top.
int ThresholdCode(const Codes& codes) {
  int threshold = 0;
  for (int bit = 1 << 7; bit != 0; bit >>= 1) {
    const int trial = threshold | bit;
    if (CountReaching(codes, trial) >= CandidateLimit) threshold = trial;
  }
  return threshold;
}

// The cells above the threshold code, each with its key for the ranking,
// and, unless the threshold is 0, those at it; each in index order. The key
// is the value over the cell's place among those above, so that ordering
// keys greatest first orders by value and equal values by index; it fits
// 31 bits and the unused entries are 0, below every key.
struct Gathered {
  alignas(16) std::uint32_t key[CandidateLimit];
  std::uint16_t above[CandidateLimit];
  std::uint16_t at[MaxChunks * ChunkCells];
  unsigned aboveCount;
  unsigned atCount;
};

// Out of line, as it then keeps its loop values in registers.
[[gnu::noinline]] void Gather(Gathered& out, const Codes& codes, const std::uint32_t* values,
                              unsigned first, int threshold) {
  for (unsigned i = 0; i < CandidateLimit; ++i) out.key[i] = 0;
  const __m128i limit = BiasedCode(threshold);
  const unsigned atKeep = threshold == 0 ? 0u : ~0u;
  unsigned aboveCount = 0;
  unsigned atCount = 0;
  for (unsigned c = 0; c < codes.heldCount; ++c) {
    const __m128i code = codes.held[c];
    const unsigned base = first + codes.heldChunk[c] * static_cast<unsigned>(ChunkCells);
    auto above = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(code, limit)));
    auto at = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(code, limit))) & atKeep;
    for (; above != 0; above &= above - 1) {
      TARVIK_CHECK(aboveCount < CandidateLimit,
                   "fewer than CandidateLimit cells lie above the threshold code");
      const unsigned cell = base + static_cast<unsigned>(std::countr_zero(above));
      out.key[aboveCount] = (values[cell] << PlaceBits) | ((1u << PlaceBits) - 1 - aboveCount);
      out.above[aboveCount] = static_cast<std::uint16_t>(cell);
      ++aboveCount;
    }
    for (; at != 0; at &= at - 1) {
      out.at[atCount++] = static_cast<std::uint16_t>(base + std::countr_zero(at));
    }
  }
  out.aboveCount = aboveCount;
  out.atCount = atCount;
}

// Gives in ranks[i], for each of the first count keys, the number of keys
// greater than its own (entries count .. CandidateLimit - 1 go with the 0
// keys). Kept out of line, with seven named accumulators: inlined, or with
// an array, the compiler copies the accumulators around on every step.
[[gnu::noinline]] void RankKeys(const std::uint32_t* keys, unsigned count, std::uint32_t* ranks) {
  static_assert(CandidateLimit == 7 * 4);
  const auto* key = reinterpret_cast<const __m128i*>(keys);
  __m128i r0 = _mm_setzero_si128(), r1 = r0, r2 = r0, r3 = r0, r4 = r0, r5 = r0, r6 = r0;
  for (unsigned i = 0; i < count; ++i) {
    const __m128i other = _mm_set1_epi32(static_cast<int>(keys[i]));
    r0 = _mm_sub_epi32(r0, _mm_cmplt_epi32(_mm_load_si128(key + 0), other));
    r1 = _mm_sub_epi32(r1, _mm_cmplt_epi32(_mm_load_si128(key + 1), other));
    r2 = _mm_sub_epi32(r2, _mm_cmplt_epi32(_mm_load_si128(key + 2), other));
    r3 = _mm_sub_epi32(r3, _mm_cmplt_epi32(_mm_load_si128(key + 3), other));
    r4 = _mm_sub_epi32(r4, _mm_cmplt_epi32(_mm_load_si128(key + 4), other));
    r5 = _mm_sub_epi32(r5, _mm_cmplt_epi32(_mm_load_si128(key + 5), other));
    r6 = _mm_sub_epi32(r6, _mm_cmplt_epi32(_mm_load_si128(key + 6), other));
  }
  auto* out = reinterpret_cast<__m128i*>(ranks);
  _mm_store_si128(out + 0, r0);
  _mm_store_si128(out + 1, r1);
  _mm_store_si128(out + 2, r2);
  _mm_store_si128(out + 3, r3);
  _mm_store_si128(out + 4, r4);
  _mm_store_si128(out + 5, r5);
  _mm_store_si128(out + 6, r6);
}

// Writes list[1 + rank] := above[i] for the cells above the threshold.
void PlaceByRank(std::uint16_t* list, const Gathered& gathered) {
  alignas(16) std::uint32_t ranks[CandidateLimit];
  RankKeys(gathered.key, gathered.aboveCount, ranks);
  for (unsigned i = 0; i < gathered.aboveCount; ++i) list[1 + ranks[i]] = gathered.above[i];
}

}  // namespace

std::uint16_t SelectCandidates(std::uint16_t* list, const std::uint32_t* values) {
  const unsigned first = BoardWidth + 1u;
  if (LastCell < first) return 0;  // no board yet: an empty range
  Codes codes;
  if ((ScanCodes(codes, values, first, LastCell) & OutOfRange) != 0) {
    return SelectCandidatesPlain(list, values);
  }
  if (codes.heldCount == 0) return 0;
  const int threshold = ThresholdCode(codes);
  if (threshold == SaturatedCode) return SelectCandidatesPlain(list, values);
  Gathered gathered;
  Gather(gathered, codes, values, first, threshold);
  const unsigned above = gathered.aboveCount;
  PlaceByRank(list, gathered);
  // With a threshold above 0, at least CandidateLimit cells reach it.
  const unsigned count = threshold == 0 ? above : CandidateLimit;
  TARVIK_CHECK(above + gathered.atCount >= count,
               "at least CandidateLimit cells reach a threshold code above 0");
  for (unsigned i = above; i < count; ++i) list[1 + i] = gathered.at[i - above];
  return static_cast<std::uint16_t>(count);
}

#else

std::uint16_t SelectCandidates(std::uint16_t* list, const std::uint32_t* values) {
  return SelectCandidatesPlain(list, values);
}

#endif

}  // namespace tarvik
