#include "mozek/candidates/candidate_list.h"

#include "mozek/position/board.h"
#include "mozek/types.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include <bit>
#endif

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

#if defined(__SSE2__)

namespace {

// The fast path works on a one-byte code per cell, min(value / 4, 255),
// sixteen cells to a chunk, and skips the chunks that are all 0:
//   1. pack the codes of the scanned range;
//   2. find the threshold code: the greatest code that at least
//      CandidateLimit cells reach (0 when fewer cells are non-zero), by a
//      bit-by-bit search that counts the cells above a trial code;
//   3. gather, in index order, the cells above the threshold (fewer than
//      CandidateLimit) and the cells at it;
//   4. place the cells above by rank, the number of them whose key is
//      greater, a key being the value over the cell's place in index
//      order (so that equal values go to the lower index); the cells at the
//      threshold, all of one value below theirs, fill the rest of the list
//      in index order.
// This is exact while every value is a multiple of 4 below 2^26 (the codes
// are then the values divided by 4 and the keys fit 31 bits) and the
// threshold code is below 255 (a code of 255 stands for every value of 1020
// and more). Values are sums of pattern classes, all multiples of 4 and far
// below 2^26; anything else goes the plain way.
constexpr int ChunkCells = 16;
constexpr int MaxChunks = (CellArraySize + ChunkCells - 1) / ChunkCells;
constexpr int MaxWords = (MaxChunks + 3) / 4;  // four chunks to a 64-bit mask
constexpr std::uint32_t OutOfRange = ~((1u << 26) - 4);
constexpr int SaturatedCode = 255;
constexpr unsigned PlaceBits = 5;  // a place among the cells above, 0 .. 31
static_assert(CandidateLimit <= (1u << PlaceBits));
// The last chunk reads at most ChunkCells - 1 entries past LastCell.
static_assert((MaxBoardWidth - 1) * MaxBoardWidth - 2 + ChunkCells - 1 < CellArraySize);

// Codes are stored with the top bit flipped, so that the signed byte
// comparison of SSE2 compares them as unsigned.
constexpr int CodeBias = 0x80;

__m128i BiasedCode(int code) { return _mm_set1_epi8(static_cast<char>(code ^ CodeBias)); }

// The codes of the scanned range, and a copy of the chunks that hold a
// non-zero code (the only ones the counts need).
struct Codes {
  __m128i all[MaxWords * 4];  // chunks past the range are coded 0
  __m128i held[MaxChunks];
  unsigned total;  // chunks in the range
  unsigned heldCount;
};

// Packs sixteen values into codes.
__m128i PackCodes(const __m128i v[4]) {
  const __m128i low = _mm_packs_epi32(_mm_srli_epi32(v[0], 2), _mm_srli_epi32(v[1], 2));
  const __m128i high = _mm_packs_epi32(_mm_srli_epi32(v[2], 2), _mm_srli_epi32(v[3], 2));
  return _mm_xor_si128(_mm_packus_epi16(low, high), BiasedCode(0));
}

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
  const int inRange = static_cast<int>(last - first - (total - 1) * ChunkCells) + 1;
  for (int j = 0; j < 4; ++j) {
    const __m128i lanes = _mm_setr_epi32(4 * j, 4 * j + 1, 4 * j + 2, 4 * j + 3);
    const __m128i keep = _mm_cmpgt_epi32(_mm_set1_epi32(inRange), lanes);
    v[j] = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * j)), keep);
    any = _mm_or_si128(any, v[j]);
  }
  codes.all[total - 1] = PackCodes(v);
  for (unsigned c = total; c % 4 != 0; ++c) codes.all[c] = BiasedCode(0);
  codes.total = total;

  // Kept apart from the packing, which would otherwise wait on the count.
  unsigned held = 0;
  for (unsigned c = 0; c < total; ++c) {
    codes.held[held] = codes.all[c];
    held += _mm_movemask_epi8(_mm_cmpeq_epi8(codes.all[c], BiasedCode(0))) != 0xFFFF;
  }
  codes.heldCount = held;

  any = _mm_or_si128(any, _mm_srli_si128(any, 8));
  any = _mm_or_si128(any, _mm_srli_si128(any, 4));
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(any));
}

// The number of cells whose code is above `code`.
unsigned CountAbove(const Codes& codes, int code) {
  const __m128i limit = BiasedCode(code);
  __m128i even = _mm_setzero_si128();
  __m128i odd = _mm_setzero_si128();
  unsigned c = 0;
  for (; c + 1 < codes.heldCount; c += 2) {
    even = _mm_sub_epi8(even, _mm_cmpgt_epi8(codes.held[c], limit));
    odd = _mm_sub_epi8(odd, _mm_cmpgt_epi8(codes.held[c + 1], limit));
  }
  if (c < codes.heldCount) even = _mm_sub_epi8(even, _mm_cmpgt_epi8(codes.held[c], limit));
  // Each byte counts at most MaxChunks cells.
  const __m128i sums = _mm_sad_epu8(_mm_add_epi8(even, odd), _mm_setzero_si128());
  return static_cast<unsigned>(_mm_cvtsi128_si32(sums) +
                               _mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
}

// The greatest code that at least CandidateLimit cells reach, 0 if none.
// One pass counts the cells at or above each power of two, which gives the
// top bit; each lower bit takes a pass of its own.
int ThresholdCode(const Codes& codes) {
  __m128i atLeast[8];
  for (int k = 0; k < 8; ++k) atLeast[k] = _mm_setzero_si128();
  for (unsigned c = 0; c < codes.heldCount; ++c) {
    const __m128i code = codes.held[c];
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k)
      atLeast[k] = _mm_sub_epi8(atLeast[k], _mm_cmpgt_epi8(code, BiasedCode((1 << k) - 1)));
  }
  int top = -1;
  for (int k = 0; k < 8; ++k) {
    const __m128i sums = _mm_sad_epu8(atLeast[k], _mm_setzero_si128());
    const int count = _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    top = count >= CandidateLimit ? k : top;
  }
  if (top < 0) return 0;
  int threshold = 1 << top;
  for (int bit = threshold >> 1; bit != 0; bit >>= 1) {
    const int trial = threshold | bit;
    if (CountAbove(codes, trial - 1) >= CandidateLimit) threshold = trial;
  }
  return threshold;
}

// The cells above the threshold code and, unless it is 0, those at it, each
// in index order.
struct Gathered {
  std::uint16_t above[CandidateLimit];
  std::uint16_t at[CellArraySize];
  unsigned aboveCount;
  unsigned atCount;
};

void Gather(Gathered& out, const Codes& codes, unsigned first, int threshold) {
  std::uint64_t anyMask[MaxWords];
  std::uint64_t atMask[MaxWords];
  const unsigned words = (codes.total + 3) / 4;
  const __m128i limit = BiasedCode(threshold);
  const unsigned atKeep = threshold == 0 ? 0u : ~0u;
  for (unsigned w = 0; w < words; ++w) {
    std::uint64_t any = 0;
    std::uint64_t at = 0;
#pragma GCC unroll 4
    for (unsigned j = 0; j < 4; ++j) {
      const __m128i code = codes.all[4 * w + j];
      const unsigned above = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(code, limit)));
      const unsigned equal =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(code, limit))) & atKeep;
      any |= static_cast<std::uint64_t>(above | equal) << (j * ChunkCells);
      at |= static_cast<std::uint64_t>(equal) << (j * ChunkCells);
    }
    anyMask[w] = any;
    atMask[w] = at;
  }
  unsigned aboveCount = 0;
  unsigned atCount = 0;
  for (unsigned w = 0; w < words; ++w) {
    for (std::uint64_t bits = anyMask[w]; bits != 0; bits &= bits - 1) {
      const unsigned bit = static_cast<unsigned>(std::countr_zero(bits));
      const unsigned isAt = static_cast<unsigned>(atMask[w] >> bit) & 1u;
      const auto cell = static_cast<std::uint16_t>(first + w * 64 + bit);
      out.above[aboveCount] = cell;
      out.at[atCount] = cell;
      aboveCount += isAt ^ 1u;
      atCount += isAt;
    }
  }
  out.aboveCount = aboveCount;
  out.atCount = atCount;
}

// Writes list[1 + rank] := cells[i] for the count cells (in index order),
// the rank of a cell being the number of the cells ahead of it.
void PlaceByRank(std::uint16_t* list, const std::uint16_t* cells, unsigned count,
                 const std::uint32_t* values) {
  constexpr int Vectors = CandidateLimit / 4;
  static_assert(CandidateLimit % 4 == 0);
  alignas(16) std::uint32_t keys[CandidateLimit] = {};  // 0 ranks below every key
  for (unsigned i = 0; i < count; ++i) {
    keys[i] = (values[cells[i]] << PlaceBits) | ((1u << PlaceBits) - 1 - i);
  }
  __m128i key[Vectors];
  __m128i rank[Vectors];
  for (int v = 0; v < Vectors; ++v) {
    key[v] = _mm_load_si128(reinterpret_cast<const __m128i*>(keys) + v);
    rank[v] = _mm_setzero_si128();
  }
  // Unrolled, so that keys and ranks stay in registers.
  for (unsigned i = 0; i < count; ++i) {
    const __m128i other = _mm_set1_epi32(static_cast<int>(keys[i]));
#pragma GCC unroll 8
    for (int v = 0; v < Vectors; ++v)
      rank[v] = _mm_sub_epi32(rank[v], _mm_cmpgt_epi32(other, key[v]));
  }
  alignas(16) std::uint32_t ranks[CandidateLimit];
  for (int v = 0; v < Vectors; ++v) _mm_store_si128(reinterpret_cast<__m128i*>(ranks) + v, rank[v]);
  for (unsigned i = 0; i < count; ++i) list[1 + ranks[i]] = cells[i];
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
  Gather(gathered, codes, first, threshold);
  const unsigned above = gathered.aboveCount;
  PlaceByRank(list, gathered.above, above, values);
  // With a threshold above 0, at least CandidateLimit cells reach it.
  const unsigned count = threshold == 0 ? above : CandidateLimit;
  for (unsigned i = above; i < count; ++i) list[1 + i] = gathered.at[i - above];
  return static_cast<std::uint16_t>(count);
}

#else

std::uint16_t SelectCandidates(std::uint16_t* list, const std::uint32_t* values) {
  return SelectCandidatesPlain(list, values);
}

#endif

}  // namespace tarvik
