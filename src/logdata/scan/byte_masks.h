#pragma once
// Bit masks of the positions of chosen byte values in 16-byte blocks: bit i is
// set when byte i of the block matches. SSE2 on x86-64, plain loops elsewhere.

#include <cstdint>
#include <cstring>

#include "platform/cpu_features.h"

namespace bytemask {

inline constexpr std::size_t kBlock = 16;

#if LQ_SSE2

// The 16 bytes from `p` on; all of them must be readable.
inline __m128i Load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline __m128i Splat(char c) { return _mm_set1_epi8(c); }
inline std::uint32_t Equal(__m128i block, __m128i value) {
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, value)));
}

// Bytes of the block at `p` equal to `a` or to `b`.
inline std::uint32_t EitherOf(const char* p, char a, char b) {
  const __m128i block = Load(p);
  return static_cast<std::uint32_t>(_mm_movemask_epi8(
      _mm_or_si128(_mm_cmpeq_epi8(block, Splat(a)), _mm_cmpeq_epi8(block, Splat(b)))));
}
inline std::uint32_t EqualTo(const char* p, char a) { return Equal(Load(p), Splat(a)); }
// Bytes of the block at `p` that equal `a` once OR-ed with `bits`.
inline std::uint32_t EqualAfterOr(const char* p, char bits, char a) {
  return Equal(_mm_or_si128(Load(p), Splat(bits)), Splat(a));
}

#else

inline std::uint32_t EitherOf(const char* p, char a, char b) {
  std::uint32_t mask = 0;
  for (std::size_t i = 0; i < kBlock; ++i) {
    if (p[i] == a || p[i] == b) mask |= 1u << i;
  }
  return mask;
}
inline std::uint32_t EqualTo(const char* p, char a) {
  std::uint32_t mask = 0;
  for (std::size_t i = 0; i < kBlock; ++i) {
    if (p[i] == a) mask |= 1u << i;
  }
  return mask;
}
inline std::uint32_t EqualAfterOr(const char* p, char bits, char a) {
  std::uint32_t mask = 0;
  for (std::size_t i = 0; i < kBlock; ++i) {
    if (static_cast<char>(p[i] | bits) == a) mask |= 1u << i;
  }
  return mask;
}

#endif

inline constexpr std::size_t kWide = 64;

// Keeps the bits of the first `size` (below 128) bytes of a mask of two
// words over 128 bytes.
inline void KeepFirstBytes(std::size_t size, std::uint64_t& word0, std::uint64_t& word1) {
  word0 &= size >= kWide ? ~std::uint64_t{0} : (std::uint64_t{1} << size) - 1;
  word1 &= size <= kWide ? 0 : (std::uint64_t{1} << (size - kWide)) - 1;
}

// The same over the 64 bytes at `p`, as a 64-bit mask.
inline std::uint64_t WideEqualTo(const char* p, char a) {
  std::uint64_t mask = 0;
  for (std::size_t k = 0; k < kWide / kBlock; ++k) {
    mask |= static_cast<std::uint64_t>(EqualTo(p + kBlock * k, a)) << (kBlock * k);
  }
  return mask;
}
inline std::uint64_t WideEitherOf(const char* p, char a, char b) {
  std::uint64_t mask = 0;
  for (std::size_t k = 0; k < kWide / kBlock; ++k) {
    mask |= static_cast<std::uint64_t>(EitherOf(p + kBlock * k, a, b)) << (kBlock * k);
  }
  return mask;
}

// The line ends of 64-byte blocks given one after the other by their CR and
// LF masks: each CR, and each LF that does not follow a CR. A line end right
// after a break byte is an empty line's.
class TLineEnds {
 public:
  std::uint64_t Add(std::uint64_t crs, std::uint64_t lfs) {
    const std::uint64_t afterCr = crs << 1 | crCarry_;
    const std::uint64_t afterBreak = (crs | lfs) << 1 | breakCarry_;
    const std::uint64_t ends = crs | (lfs & ~afterCr);
    empty_ |= ends & afterBreak;
    crCarry_ = crs >> 63;
    breakCarry_ = (crs | lfs) >> 63;
    return ends;
  }
  // Whether an empty line ends in the blocks given.
  bool EmptyLineSeen() const { return empty_ != 0; }
  // The same, or at `next`, the byte after the last block.
  bool EmptyLine(char next) const {
    return empty_ != 0 || (breakCarry_ != 0 && (next == '\r' || (next == '\n' && crCarry_ == 0)));
  }

 private:
  std::uint64_t crCarry_ = 0;
  std::uint64_t breakCarry_ = 0;
  std::uint64_t empty_ = 0;
};

}  // namespace bytemask
