/*
 * Builds one 64-bit mask per 64-byte block for TABs, for line breaks and, once hit bytes are
 * chosen, for those two bytes. Load fixes the base and the block count, then fills the member
 * arrays through the AVX2 loop when the processor has it, or through the plain loops otherwise.
 * Both ways give the same bit order, byte i of a block at bit i, so the header's readers need not
 * know which one ran.
 */
#include "logdata/scan/block_masks.h"

#include "logdata/scan/byte_masks.h"
#include "platform/compiler.h"
#include "platform/cpu_features.h"

#if LQ_AVX2_CODE
#include <immintrin.h>
#endif

namespace {

void PlainMasks(const char* p, std::size_t count, std::uint64_t* tabs, std::uint64_t* breaks) {
  for (std::size_t i = 0; i < count; ++i, p += bytemask::kWide) {
    tabs[i] = bytemask::WideEqualTo(p, '\t');
    breaks[i] = bytemask::WideEitherOf(p, '\r', '\n');
  }
}

void PlainHits(const char* p, std::size_t count, const char* bytes, std::uint64_t* hits) {
  for (std::size_t i = 0; i < count; ++i, p += bytemask::kWide) {
    hits[i] = bytemask::WideEitherOf(p, bytes[0], bytes[1]);
  }
}

#if LQ_AVX2_CODE
LQ_BEGIN_AVX2_CODE

std::uint32_t Avx2Mask(__m256i matches) {
  // The cast to 32 unsigned bits matters: with byte 31 matching, the int is negative, and widening
  // it straight to 64 bits would set the whole upper half.
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(matches));
}

// The TAB and break masks of `count` blocks from `p` on, with the hits of
// `bytes` (two) from the same loads when kHits.
template <bool kHits>
LQ_NOINLINE void Avx2Masks(const char* p, std::size_t count, const char* bytes, std::uint64_t* tabs,
                           std::uint64_t* breaks, std::uint64_t* hits) {
  const __m256i tab = _mm256_set1_epi8('\t');
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i a = _mm256_set1_epi8(bytes[0]);
  const __m256i b = _mm256_set1_epi8(bytes[1]);
  for (std::size_t i = 0; i < count; ++i, p += 64) {
    // `p` may have any alignment, hence the unaligned loads.
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    // Byte 40 of the block is bit 8 of the high half's mask, and the shift by 32 puts it at bit
    // 40.
    tabs[i] = Avx2Mask(_mm256_cmpeq_epi8(low, tab)) |
              static_cast<std::uint64_t>(Avx2Mask(_mm256_cmpeq_epi8(high, tab))) << 32;
    const __m256i lowBreaks =
        _mm256_or_si256(_mm256_cmpeq_epi8(low, cr), _mm256_cmpeq_epi8(low, lf));
    const __m256i highBreaks =
        _mm256_or_si256(_mm256_cmpeq_epi8(high, cr), _mm256_cmpeq_epi8(high, lf));
    breaks[i] = Avx2Mask(lowBreaks) | static_cast<std::uint64_t>(Avx2Mask(highBreaks)) << 32;
    // Without kHits the array is left untouched, so hits_ keeps the zeros it was initialised with.
    if constexpr (kHits) {
      const __m256i lowHits = _mm256_or_si256(_mm256_cmpeq_epi8(low, a), _mm256_cmpeq_epi8(low, b));
      const __m256i highHits =
          _mm256_or_si256(_mm256_cmpeq_epi8(high, a), _mm256_cmpeq_epi8(high, b));
      hits[i] = Avx2Mask(lowHits) | static_cast<std::uint64_t>(Avx2Mask(highHits)) << 32;
    }
  }
}

LQ_END_AVX2_CODE
#endif

}  // namespace

// `from` must not lie past `end`, or the unsigned difference wraps to a huge count. 200 bytes give
// 3 blocks, the last 8 bytes staying uncovered; 5000 bytes hold 78 whole blocks, of which 64 are
// taken. Mask words from count_ on are not rewritten and may hold an earlier batch.
void TBlockMasks::Load(const char* from, const char* end) {
  base_ = from;
  const std::size_t whole = static_cast<std::size_t>(end - from) / bytemask::kWide;
  count_ = whole < kBlocks ? whole : kBlocks;
#if LQ_AVX2_CODE
  if (platform::UseAvx2()) {
    if (hasHits_) {
      Avx2Masks<true>(from, count_, hitBytes_, tabs_, breaks_, hits_);
    } else {
      Avx2Masks<false>(from, count_, hitBytes_, tabs_, breaks_, hits_);
    }
    return;
  }
#endif
  PlainMasks(from, count_, tabs_, breaks_);
  if (hasHits_) PlainHits(from, count_, hitBytes_, hits_);
}
