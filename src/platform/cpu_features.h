#pragma once
// What the processor offers the vector paths, and one switch that turns them
// all off (tests run both ways).

#include "platform/compiler.h"

// SSE2: part of every x86-64 processor, so its paths are chosen when compiling.
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define LQ_SSE2 1
#else
#define LQ_SSE2 0
#endif

namespace platform {

namespace cpu_detail {
extern bool g_useAvx2;  // set once at start-up and by AllowVectorPaths
}  // namespace cpu_detail

// Whether the AVX2 paths run: the processor has AVX2, POPCNT, BMI1 and
// PCLMULQDQ and the vector paths are allowed. False for code that runs before start-up is done.
inline bool UseAvx2() { return cpu_detail::g_useAvx2; }

// True at start. Off, every path chosen at run time takes its plain loop.
void AllowVectorPaths(bool allowed);
bool VectorPathsAllowed();

}  // namespace platform
