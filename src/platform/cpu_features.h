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

// Whether the AVX2 paths run: the processor has AVX2, POPCNT and BMI1 and the
// vector paths are allowed.
bool UseAvx2();

// True at start. Off, every path chosen at run time takes its plain loop.
void AllowVectorPaths(bool allowed);
bool VectorPathsAllowed();

}  // namespace platform
