#include "logdata/scan/field_hits.h"

#include <bit>

#include "platform/compiler.h"
#include "platform/cpu_features.h"

#if LQ_AVX2_CODE
#include <immintrin.h>
#endif

#if LQ_AVX2_CODE
LQ_BEGIN_AVX2_CODE

namespace {

// Bit i: the parity of bits 0 to i of x, from a carry-less product with all
// ones.
LQ_ALWAYS_INLINE std::uint64_t RunningParity(std::uint64_t x) {
  const __m128i product =
      _mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(x)), _mm_set1_epi8(-1), 0);
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(product));
}

}  // namespace

void FieldHits(const std::uint64_t* tabs, const std::uint64_t* hits, std::uint32_t fields,
               std::uint64_t* inFields) {
  // Each word's counts start from 0, so that the two words' chains of
  // products do not wait for each other; the second word's bytes of field n
  // are then those of its own count n minus the first word's TABs.
  // Bit k of a count changes at the TABs that leave bits 0 to k - 1 clear.
  std::uint64_t bits[2][4];
  std::uint64_t lowClear[2] = {tabs[0], tabs[1]};
  for (int k = 0; k < 4; ++k) {
    for (int w = 0; w < 2; ++w) {
      bits[w][k] = RunningParity(lowClear[w]);
      lowClear[w] &= ~bits[w][k];
    }
  }
  const auto before = static_cast<unsigned>(std::popcount(tabs[0]));
  std::uint64_t in[2] = {0, 0};
  for (std::uint32_t rest = fields; rest != 0; rest &= rest - 1) {
    const auto field = static_cast<unsigned>(std::countr_zero(rest));
    for (int w = 0; w < 2; ++w) {
      const unsigned n = (field - (w == 0 ? 0 : before)) & 15;
      std::uint64_t match = ~std::uint64_t{0};
      for (int k = 0; k < 4; ++k) match &= (n >> k & 1) != 0 ? bits[w][k] : ~bits[w][k];
      in[w] |= match;
    }
  }
  inFields[0] = hits[0] & in[0];
  inFields[1] = hits[1] & in[1];
}

LQ_END_AVX2_CODE

bool FieldHitsAvailable() { return platform::UseAvx2(); }

#else

bool FieldHitsAvailable() { return false; }

void FieldHits(const std::uint64_t*, const std::uint64_t* hits, std::uint32_t,
               std::uint64_t* inFields) {
  inFields[0] = hits[0];
  inFields[1] = hits[1];
}

#endif
