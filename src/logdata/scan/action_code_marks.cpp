#include "logdata/scan/action_code_marks.h"

#include <bit>
#include <initializer_list>

#include "logdata/scan/byte_masks.h"
#include "platform/compiler.h"
#include "platform/cpu_features.h"

#if LQ_AVX2_CODE
#include <immintrin.h>
#endif

namespace {

using TGroup = TActionCodeMarks::TGroup;
using TGroups = TActionCodeMarks::TGroups;

constexpr char kTab = '\t';
constexpr std::size_t kBlocks = TActionCodeMarks::kBlocks;

// The masks of a batch of blocks.
struct TOut {
  std::uint64_t* marks;
  std::uint64_t* ends;
  std::uint32_t* endsBefore;
  std::uint64_t* marked;  // bit i: a mark lies in block i
};

// The byte tests as the vector path makes them: signed comparisons (bytes of
// 0x80 or more count as low) and tables indexed by the low nibble, which give
// nothing for a byte of 0x80 or more.
constexpr bool AtMost20(char c) { return static_cast<signed char>(c) < 0x21; }
constexpr bool Above2F(char c) { return static_cast<signed char>(c) > 0x2F; }
bool InTable(const char* table, char c) {
  return static_cast<unsigned char>(c) < 0x80 && table[c & 15] == c;
}

// Whether the TAB at `p` is followed by a field that may read as a code in a
// form other than plain digits (a blank, "$", "+", "-", "x" or "X" first, or
// "0" and a byte of 0x30-0x7F), or by the plain digits of a code of one of
// the groups and a byte at or below 0x20 or of 0x80 or more.
bool MarkAt(const char* p, const TGroups& groups) {
  if (p[0] != kTab) return false;
  const char first = static_cast<char>(p[1] | 0x20);
  if (first == ' ' || first == '$' || first == '+' || first == '-' || first == 'x') return true;
  if (p[1] == '0' && Above2F(p[2])) return true;
  for (std::size_t g = 0; g < groups.threeDigits; ++g) {
    const TGroup& group = groups.groups[g];
    if (p[1] == group.lead[0] && p[2] == group.lead[1] && InTable(group.lastDigits, p[3]) &&
        AtMost20(p[4])) {
      return true;
    }
  }
  for (std::size_t g = groups.threeDigits; g < groups.threeDigits + groups.twoDigits; ++g) {
    const TGroup& group = groups.groups[g];
    if (p[1] == group.lead[0] && InTable(group.lastDigits, p[2]) && AtMost20(p[3])) return true;
  }
  return false;
}

// Fills `out` for the blocks from `p` on; whether a run of breaks other than
// one byte or CR LF lies in them.
bool PlainMasks(const char* p, std::size_t blocks, const TGroups& groups, const TOut& out) {
  bytemask::TLineEnds lineEnds;
  std::uint64_t marked = 0;
  std::uint32_t endCount = 0;
  for (std::size_t i = 0; i < blocks; ++i, p += 64) {
    std::uint64_t mark = 0;
    std::uint64_t crs = 0;
    std::uint64_t lfs = 0;
    for (std::size_t k = 0; k < 64; ++k) {
      const std::uint64_t bit = std::uint64_t{1} << k;
      if (MarkAt(p + k, groups)) mark |= bit;
      if (p[k] == '\r') crs |= bit;
      if (p[k] == '\n') lfs |= bit;
    }
    out.marks[i] = mark;
    marked |= static_cast<std::uint64_t>(mark != 0) << i;
    const std::uint64_t ends = lineEnds.Add(crs, lfs);
    out.ends[i] = ends;
    endCount += platform::BitCount(ends);
    out.endsBefore[i + 1] = endCount;
  }
  *out.marked = marked;
  return lineEnds.EmptyLine(*p);
}

#if LQ_AVX2_CODE
LQ_BEGIN_AVX2_CODE

inline __m256i Load(const char* at) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

inline __m256i Broadcast(const char* table) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table)));
}

// A table for InTable: `values` at their low nibbles, 0xFF (which no byte
// below 0x80 equals) elsewhere.
__m256i Table(std::initializer_list<char> values) {
  char table[16];
  for (char& c : table) c = static_cast<char>(0xFF);
  for (const char c : values) table[c & 15] = c;
  return Broadcast(table);
}

// Bytes of `x` that equal the table's entry at their low nibble (none of
// 0x80 or more: the shuffle gives them 0).
inline __m256i InTable(__m256i table, __m256i x) {
  return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, x), x);
}

inline std::uint64_t Mask(__m256i m) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(m)));
}

struct TVectors {
  __m256i tab, cr, lf, firstTable, lower, zero, x2F;
  __m256i lead0[TActionCodeMarks::kMaxGroups];
  __m256i lead1[TActionCodeMarks::kMaxGroups];
  __m256i last[TActionCodeMarks::kMaxGroups];
};

// The marks, CRs and LFs of the 32 bytes at `at`.
template <std::size_t kThree, std::size_t kTwo>
LQ_ALWAYS_INLINE void HalfMasks(const char* at, const TVectors& v, std::uint64_t& mark,
                                std::uint64_t& crs, std::uint64_t& lfs) {
  const __m256i x0 = Load(at);
  const __m256i x1 = Load(at + 1);
  const __m256i x2 = Load(at + 2);
  __m256i any = InTable(v.firstTable, _mm256_or_si256(x1, v.lower));
  any = _mm256_or_si256(
      any, _mm256_and_si256(_mm256_cmpeq_epi8(x1, v.zero), _mm256_cmpgt_epi8(x2, v.x2F)));
  if constexpr (kThree > 0) {
    const __m256i x3 = Load(at + 3);
    const __m256i x4 = Load(at + 4);
    const __m256i high4 = _mm256_cmpgt_epi8(x4, v.lower);
    for (std::size_t g = 0; g < kThree; ++g) {
      __m256i hit =
          _mm256_and_si256(_mm256_cmpeq_epi8(x1, v.lead0[g]), _mm256_cmpeq_epi8(x2, v.lead1[g]));
      hit = _mm256_and_si256(hit, InTable(v.last[g], x3));
      any = _mm256_or_si256(any, _mm256_andnot_si256(high4, hit));
    }
  }
  if constexpr (kTwo > 0) {
    const __m256i high3 = _mm256_cmpgt_epi8(Load(at + 3), v.lower);
    for (std::size_t g = kThree; g < kThree + kTwo; ++g) {
      const __m256i hit =
          _mm256_and_si256(_mm256_cmpeq_epi8(x1, v.lead0[g]), InTable(v.last[g], x2));
      any = _mm256_or_si256(any, _mm256_andnot_si256(high3, hit));
    }
  }
  mark = Mask(_mm256_and_si256(any, _mm256_cmpeq_epi8(x0, v.tab)));
  crs = Mask(_mm256_cmpeq_epi8(x0, v.cr));
  lfs = Mask(_mm256_cmpeq_epi8(x0, v.lf));
}

template <std::size_t kThree, std::size_t kTwo>
LQ_NOINLINE bool Avx2Masks(const char* p, std::size_t blocks, const TGroups& groups,
                           const TOut& out) {
  TVectors v;
  v.tab = _mm256_set1_epi8(kTab);
  v.cr = _mm256_set1_epi8('\r');
  v.lf = _mm256_set1_epi8('\n');
  v.firstTable = Table({' ', '$', '+', '-', 'x'});
  v.lower = _mm256_set1_epi8(0x20);
  v.zero = _mm256_set1_epi8('0');
  v.x2F = _mm256_set1_epi8(0x2F);
  for (std::size_t g = 0; g < kThree + kTwo; ++g) {
    v.lead0[g] = _mm256_set1_epi8(groups.groups[g].lead[0]);
    v.lead1[g] = _mm256_set1_epi8(groups.groups[g].lead[1]);
    v.last[g] = Broadcast(groups.groups[g].lastDigits);
  }
  bytemask::TLineEnds lineEnds;
  std::uint64_t marked = 0;
  std::uint32_t endCount = 0;
  for (std::size_t i = 0; i < blocks; ++i, p += 64) {
    std::uint64_t mark[2];
    std::uint64_t crs[2];
    std::uint64_t lfs[2];
    HalfMasks<kThree, kTwo>(p, v, mark[0], crs[0], lfs[0]);
    HalfMasks<kThree, kTwo>(p + 32, v, mark[1], crs[1], lfs[1]);
    const std::uint64_t ends = lineEnds.Add(crs[0] | crs[1] << 32, lfs[0] | lfs[1] << 32);
    const std::uint64_t marks = mark[0] | mark[1] << 32;
    out.marks[i] = marks;
    marked |= static_cast<std::uint64_t>(marks != 0) << i;
    out.ends[i] = ends;
    endCount += static_cast<std::uint32_t>(std::popcount(ends));
    out.endsBefore[i + 1] = endCount;
  }
  *out.marked = marked;
  return lineEnds.EmptyLine(*p);
}

bool Avx2Masks(const char* p, std::size_t blocks, const TGroups& groups, const TOut& out) {
  switch (groups.threeDigits * 3 + groups.twoDigits) {
    case 1: return Avx2Masks<0, 1>(p, blocks, groups, out);
    case 2: return Avx2Masks<0, 2>(p, blocks, groups, out);
    case 3: return Avx2Masks<1, 0>(p, blocks, groups, out);
    case 4: return Avx2Masks<1, 1>(p, blocks, groups, out);
    case 5: return Avx2Masks<1, 2>(p, blocks, groups, out);
    case 6: return Avx2Masks<2, 0>(p, blocks, groups, out);
    case 7: return Avx2Masks<2, 1>(p, blocks, groups, out);
    default: return Avx2Masks<2, 2>(p, blocks, groups, out);
  }
}

LQ_END_AVX2_CODE
#endif

// Adds `code` (10 to 999) to the group of its length and leading digits;
// false when that would make more than two groups of its length.
bool AddCode(TGroups& groups, std::size_t code) {
  const bool three = code >= 100;
  const char lead0 = static_cast<char>('0' + (three ? code / 100 : code / 10));
  const char lead1 = three ? static_cast<char>('0' + code / 10 % 10) : '\0';
  const std::size_t first = three ? 0 : groups.threeDigits;
  std::size_t& count = three ? groups.threeDigits : groups.twoDigits;
  std::size_t g = first;
  while (g < first + count &&
         (groups.groups[g].lead[0] != lead0 || groups.groups[g].lead[1] != lead1)) {
    ++g;
  }
  if (g == first + count) {
    if (count == 2) return false;
    TGroup group{{lead0, lead1}, {}};
    for (char& c : group.lastDigits) c = static_cast<char>(0xFF);
    // The three-digit groups come first: a new one moves the two-digit ones up.
    const std::size_t total = groups.threeDigits + groups.twoDigits;
    for (std::size_t k = total; k > g; --k) groups.groups[k] = groups.groups[k - 1];
    groups.groups[g] = group;
    ++count;
  }
  const std::size_t last = code % 10;
  groups.groups[g].lastDigits[last] = static_cast<char>('0' + last);
  return true;
}

}  // namespace

static_assert(kBlocks <= 64, "one bit a block in marked_");

TActionCodeMarks::TActionCodeMarks(const std::array<bool, kTabledCodes>& checked) {
  for (std::size_t code = 0; code < kTabledCodes; ++code) {
    if (!checked[code]) continue;
    if (code < 10 || !AddCode(groups_, code)) {
      groups_ = TGroups{};
      return;
    }
  }
}

void TActionCodeMarks::Load(const char* from, const char* end) {
  base_ = from;
  limit_ = 0;
  const auto size = static_cast<std::size_t>(end - from);
  if (size < 64 + 8) return;
  const std::size_t whole = (size - 8) / 64;
  const std::size_t blocks = whole < kBlocks ? whole : kBlocks;
  const TOut out{marks_, ends_, endsBefore_, &marked_};
  endsBefore_[0] = 0;
#if LQ_AVX2_CODE
  if (platform::UseAvx2()) {
    emptyLine_ = Avx2Masks(from, blocks, groups_, out);
  } else {
    emptyLine_ = PlainMasks(from, blocks, groups_, out);
  }
#else
  emptyLine_ = PlainMasks(from, blocks, groups_, out);
#endif
  limit_ = 64 * blocks - 2;
}

std::size_t TActionCodeMarks::NextBit(const std::uint64_t* words, std::size_t from,
                                      std::size_t to) {
  if (from >= to) return to;
  std::size_t block = from / 64;
  std::uint64_t word = words[block] & (~std::uint64_t{0} << (from % 64));
  const std::size_t lastBlock = (to - 1) / 64;
  while (word == 0) {
    if (block == lastBlock) return to;
    word = words[++block];
  }
  const std::size_t bit = 64 * block + static_cast<std::size_t>(std::countr_zero(word));
  return bit < to ? bit : to;
}

std::size_t TActionCodeMarks::NextMark(std::size_t from, std::size_t to) const {
  if (from >= to) return to;
  const std::size_t block = from / 64;
  const std::uint64_t word = marks_[block] & (~std::uint64_t{0} << (from % 64));
  std::size_t bit;
  if (word != 0) {
    bit = 64 * block + static_cast<std::size_t>(std::countr_zero(word));
  } else {
    const std::uint64_t later = block + 1 < 64 ? marked_ >> (block + 1) << (block + 1) : 0;
    if (later == 0) return to;
    const auto next = static_cast<std::size_t>(std::countr_zero(later));
    bit = 64 * next + static_cast<std::size_t>(std::countr_zero(marks_[next]));
  }
  return bit < to ? bit : to;
}

std::size_t TActionCodeMarks::LastEndBefore(std::size_t at) const {
  std::size_t block = at / 64;
  std::uint64_t word = ends_[block] & ((std::uint64_t{1} << (at % 64)) - 1);
  while (word == 0) word = ends_[--block];
  return 64 * block + 63 - static_cast<std::size_t>(std::countl_zero(word));
}

std::size_t TActionCodeMarks::EndsBefore(std::size_t at) const {
  const std::size_t block = at / 64;
  const std::uint64_t below = (std::uint64_t{1} << (at % 64)) - 1;
  return endsBefore_[block] + platform::BitCount(ends_[block] & below);
}

std::size_t TActionCodeMarks::CountEnds(std::size_t from, std::size_t to) const {
  return from >= to ? 0 : EndsBefore(to) - EndsBefore(from);
}

std::size_t TActionCodeMarks::NthEnd(std::size_t from, std::size_t n) const {
  const std::size_t wanted = EndsBefore(from) + n;  // ends up to and with the one sought
  std::size_t block = from / 64;
  while (endsBefore_[block + 1] < wanted) ++block;
  std::uint64_t word = ends_[block];
  for (std::size_t k = endsBefore_[block] + 1; k < wanted; ++k) word &= word - 1;
  return 64 * block + static_cast<std::size_t>(std::countr_zero(word));
}
