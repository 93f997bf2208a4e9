/*
 * Searches byte ranges for needles and marks and counts lines in 64-byte blocks, with one set of
 * loops built twice. byte_scan_loops.inc is included in both the generic and the avx2 namespace,
 * after the Splat, Load, Equal, AtMost, Mask and BitCount that it finds there, so a change to one
 * set of helpers needs its match in the other. The public functions pick a build by
 * platform::UseAvx2(). The finders pass `from` by reference and, when no hit comes back, finish
 * with plain code from wherever it then stands.
 */
#include "logdata/scan/byte_scan.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "logdata/scan/byte_masks.h"
#include "logdata/scan/kmp_search.h"
#include "platform/compiler.h"
#include "platform/cpu_features.h"

#if LQ_AVX2_CODE
#include <immintrin.h>
#endif

namespace bytescan {
namespace {

namespace generic {

// Matches are kept as bit masks from the start.
inline char Splat(char c) { return c; }
// Nothing is read here: Equal and AtMost read through the pointer, so all 64 bytes must be
// readable when they are called.
inline const char* Load(const char* p) { return p; }
// Equal and AtMost already give bit masks here, so this only fills the place of the AVX2
// conversion.
inline std::uint64_t Mask(std::uint64_t matches) { return matches; }

// Joins four 16-byte masks: byte 35 is bit 3 of the third, which is shifted by 32.
inline std::uint64_t Equal(const char* p, char c) {
  std::uint64_t mask = 0;
  for (int k = 0; k < 4; ++k) {
    mask |= static_cast<std::uint64_t>(bytemask::EqualTo(p + 16 * k, c)) << (16 * k);
  }
  return mask;
}

inline std::uint64_t AtMost(const char* p, char c) {
  std::uint64_t mask = 0;
  for (int k = 0; k < 64; ++k) {
    // Unsigned comparison keeps 0xB0 above 0x20; as a signed char it would be -80 and count as a
    // match. The bool is widened to 64 bits before the shift, as `k` goes up to 63.
    mask |= std::uint64_t{static_cast<unsigned char>(p[k]) <= static_cast<unsigned char>(c)} << k;
  }
  return mask;
}

inline int BitCount(std::uint64_t m) { return static_cast<int>(platform::BitCount(m)); }

#include "logdata/scan/byte_scan_loops.inc"

}  // namespace generic

#if LQ_AVX2_CODE
LQ_BEGIN_AVX2_CODE
namespace avx2 {

// 64 bytes, or the byte-wise matches over them, in two registers; combined
// matches become one bit mask at the end.
struct TBlock {
  __m256i low;
  __m256i high;
};

inline __m256i Splat(char c) { return _mm256_set1_epi8(c); }

inline TBlock Load(const char* p) {
  return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32))};
}

inline TBlock Equal(const TBlock& block, __m256i value) {
  return {_mm256_cmpeq_epi8(block.low, value), _mm256_cmpeq_epi8(block.high, value)};
}

inline TBlock AtMost(const TBlock& block, __m256i value) {
  // AVX2 has no unsigned "at most" comparison for bytes, so a byte matches when the minimum of it
  // and the value is the byte itself. With the value 0x20, 0x09 stays 0x09 and matches, while 0xB0
  // becomes 0x20 and does not.
  return {_mm256_cmpeq_epi8(_mm256_min_epu8(block.low, value), block.low),
          _mm256_cmpeq_epi8(_mm256_min_epu8(block.high, value), block.high)};
}

// With this and the next operator, matches combine in the same notation as the generic build's
// plain integers.
inline TBlock operator&(const TBlock& a, const TBlock& b) {
  return {_mm256_and_si256(a.low, b.low), _mm256_and_si256(a.high, b.high)};
}

inline TBlock operator|(const TBlock& a, const TBlock& b) {
  return {_mm256_or_si256(a.low, b.low), _mm256_or_si256(a.high, b.high)};
}

inline std::uint64_t Mask(const TBlock& matches) {
  // Going through 32 unsigned bits keeps a match at byte 31 from spreading into the upper half
  // when widened.
  const auto low = static_cast<std::uint32_t>(_mm256_movemask_epi8(matches.low));
  const auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(matches.high));
  return low | static_cast<std::uint64_t>(high) << 32;
}

inline int BitCount(std::uint64_t m) { return std::popcount(m); }

#include "logdata/scan/byte_scan_loops.inc"

// This wrapper and those below stay out of line, which keeps the AVX2 instructions behind the
// callers' UseAvx2() test.
LQ_NOINLINE TLineBlocks CountLineBlocks(const char* p, const char* limit, std::size_t maxLines) {
  return CountLineBlocksImpl(p, limit, maxLines);
}
LQ_NOINLINE TBytesAhead FindBytesCountingLines(const char* p, const char* end,
                                               std::string_view needle, std::size_t maxLines) {
  return FindBytesCountingLinesImpl(p, end, needle, maxLines);
}
LQ_NOINLINE const char* FindBytes(const char*& from, const char* end, std::string_view needle,
                                  std::size_t& budget) {
  return FindBytesImpl(from, end, needle, budget);
}
LQ_NOINLINE const char* FindBytesOrAnyOf(const char*& from, const char* end,
                                         std::string_view needle, char a, char b, char c) {
  return FindBytesOrAnyOfImpl(from, end, needle, a, b, c);
}

LQ_NOINLINE const char* FindOneDigitIdMark(const char*& from, const char* end, char mark) {
  return FindOneDigitIdMarkImpl(from, end, mark);
}

}  // namespace avx2
LQ_END_AVX2_CODE
#endif

}  // namespace

TLineBlocks CountLineBlocks(const char* p, const char* limit, std::size_t maxLines) {
#if LQ_AVX2_CODE
  if (platform::UseAvx2()) return avx2::CountLineBlocks(p, limit, maxLines);
#endif
  return generic::CountLineBlocksImpl(p, limit, maxLines);
}

TBytesAhead FindBytesCountingLines(const char* p, const char* end, std::string_view needle,
                                   std::size_t maxLines) {
#if LQ_AVX2_CODE
  if (platform::UseAvx2()) return avx2::FindBytesCountingLines(p, end, needle, maxLines);
#endif
  return generic::FindBytesCountingLinesImpl(p, end, needle, maxLines);
}

const char* FindBytes(const char* from, const char* end, std::string_view needle) {
  const std::size_t length = needle.size();
  // Too short a range is answered at once with `end`, the value for "not found".
  if (static_cast<std::size_t>(end - from) < length) return end;
  const char* hit = nullptr;
  std::size_t budget = CheckBudget(static_cast<std::size_t>(end - from));
#if LQ_AVX2_CODE
  if (platform::UseAvx2()) {
    hit = avx2::FindBytes(from, end, needle, budget);
  } else
#endif
  {
    hit = generic::FindBytesImpl(from, end, needle, budget);
  }
  if (hit) return hit;
  // Measured only now, because the block search may have moved `from`.
  const auto rest = static_cast<std::size_t>(end - from);
  // A spent budget means too much comparing, as a needle like "aaab" can cause in a long run of
  // "a". KMP does the rest in linear time; its result is added to `from` untested, so its "not
  // found" must be `rest` to give `end`.
  if (budget == 0) {
    return from + KmpFind(from, rest, needle.data(), length, [](char c) { return c; });
  }
  // Fewer than 64 starts are left: comparing at each stays linear in the needle.
  const std::size_t at = std::string_view(from, rest).find(needle);
  return at == std::string_view::npos ? end : from + at;
}

const char* FindBytesOrAnyOf(const char* from, const char* end, std::string_view needle, char a,
                             char b, char c) {
  const char* hit = nullptr;
  // A range shorter than the needle can still hold `a`, `b` or `c`, so it skips the block search
  // but not the loop below.
  if (static_cast<std::size_t>(end - from) >= needle.size()) {
#if LQ_AVX2_CODE
    if (platform::UseAvx2()) {
      hit = avx2::FindBytesOrAnyOf(from, end, needle, a, b, c);
    } else
#endif
    {
      hit = generic::FindBytesOrAnyOfImpl(from, end, needle, a, b, c);
    }
  }
  if (hit) return hit;
  for (; from < end; ++from) {
    if (*from == a || *from == b || *from == c) return from;
    // The length test comes first so that memcmp does not read past `end`.
    if (static_cast<std::size_t>(end - from) >= needle.size() &&
        std::memcmp(from, needle.data(), needle.size()) == 0) {
      return from;
    }
  }
  return end;
}

const char* FindOneDigitIdMark(const char* from, const char* end, char mark) {
  // Also keeps `from + 1` below from being formed past `end`.
  if (from >= end) return end;
  const char* hit = nullptr;
#if LQ_AVX2_CODE
  if (platform::UseAvx2()) {
    hit = avx2::FindOneDigitIdMark(from, end, mark);
  } else
#endif
  {
    hit = generic::FindOneDigitIdMarkImpl(from, end, mark);
  }
  if (hit) return hit;
  // Starts one byte in, since each test looks at the byte before; a mark at `from` itself is not
  // reported by this loop.
  for (const char* p = from + 1; p < end; ++p) {
    const char before = p[-1];
    const bool afterBlank = before == '\t' || before == ' ';
    const bool afterDigitLead = afterBlank || before == '+' || before == '0';
    // The end of the range counts as a field end, and testing it first avoids reading p[1] there.
    const bool fieldEnd = p + 1 == end || static_cast<unsigned char>(p[1]) <= 0x20;
    // With mark '7', TAB "7" TAB, TAB "+7" TAB and TAB "07" TAB are hits, but TAB "17" TAB is not,
    // as '1' comes before the 7. Mark '-' needs only a blank before it, whatever follows.
    if (*p == mark && (mark == '-' ? afterBlank : afterDigitLead && fieldEnd)) return p;
    // These prefixes stop the search for any mark, as in "0x7" or "-$7", with the bytes after them
    // unchecked; such a hit is only a candidate.
    if ((*p == '$' || *p == 'x' || *p == 'X') && (afterDigitLead || before == '-')) return p;
  }
  return end;
}

}  // namespace bytescan
