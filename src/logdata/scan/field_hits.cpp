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

// All ones when the top bit of x is set.
inline std::uint64_t TopBitSpread(std::uint64_t x) { return std::uint64_t{0} - (x >> 63); }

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
  // The count bits after the first word, spread.
  std::uint64_t carry[4] = {};
  for (int w = 0; w < 2; ++w) {
    const std::uint64_t t = tabs[w];
    // Bit k of the count changes at the TABs that leave bits 0 to k - 1 clear.
    std::uint64_t bits[4];
    std::uint64_t lowClear = t;
    for (int k = 0; k < 4; ++k) {
      bits[k] = RunningParity(lowClear) ^ carry[k];
      lowClear &= ~bits[k];
    }
    std::uint64_t in = 0;
    for (std::uint32_t rest = fields; rest != 0; rest &= rest - 1) {
      const auto n = static_cast<unsigned>(std::countr_zero(rest));
      std::uint64_t match = ~std::uint64_t{0};
      for (int k = 0; k < 4; ++k) match &= (n >> k & 1) != 0 ? bits[k] : ~bits[k];
      in |= match;
    }
    inFields[w] = hits[w] & in;
    for (int k = 0; k < 4; ++k) carry[k] = TopBitSpread(bits[k]);
  }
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
