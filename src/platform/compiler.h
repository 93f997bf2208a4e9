#pragma once
// Compiler-specific attributes and built-ins behind one set of names.

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__GNUC__) || defined(__clang__)
#define LQ_ALWAYS_INLINE [[gnu::always_inline]] inline
#define LQ_NOINLINE [[gnu::noinline]]
// Inlines every call made in the function's body.
#define LQ_FLATTEN [[gnu::flatten]]
#elif defined(_MSC_VER)
#define LQ_ALWAYS_INLINE __forceinline
#define LQ_NOINLINE __declspec(noinline)
#define LQ_FLATTEN
#else
#define LQ_ALWAYS_INLINE inline
#define LQ_NOINLINE
#define LQ_FLATTEN
#endif

namespace platform {

// std::countr_zero of a value known not to be 0, without the test for 0
// that the baseline instruction set needs.
LQ_ALWAYS_INLINE std::size_t CountTrailingZeros(std::uint64_t x) {
#if defined(__GNUC__) || defined(__clang__)
  return static_cast<std::size_t>(__builtin_ctzll(x));
#else
  return static_cast<std::size_t>(std::countr_zero(x));
#endif
}

// The bits set in `x`, without the library call that std::popcount is where
// the instruction set has no instruction for it.
inline std::uint32_t BitCount(std::uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555u);
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<std::uint32_t>((x * 0x0101010101010101u) >> 56);
}

}  // namespace platform

// Code between LQ_BEGIN_AVX2_CODE and LQ_END_AVX2_CODE is compiled for AVX2,
// POPCNT, BMI1 and PCLMULQDQ beside the baseline; it may run only when
// platform::UseAvx2() says so. Defined where LQ_AVX2_CODE is 1.
#if defined(__clang__) && defined(__x86_64__)
#define LQ_AVX2_CODE 1
// clang-format off
#define LQ_BEGIN_AVX2_CODE                                                                   \
  _Pragma("clang attribute push (__attribute__((target(\"avx2,popcnt,bmi,pclmul\"))), apply_to = function)")
// clang-format on
#define LQ_END_AVX2_CODE _Pragma("clang attribute pop")
#elif defined(__GNUC__) && defined(__x86_64__)
#define LQ_AVX2_CODE 1
#define LQ_BEGIN_AVX2_CODE \
  _Pragma("GCC push_options") _Pragma("GCC target(\"avx2,popcnt,bmi,pclmul\")")
#define LQ_END_AVX2_CODE _Pragma("GCC pop_options")
#else
#define LQ_AVX2_CODE 0
#endif
