/*
 * Tests the processor once at start-up and combines the result with the switch into the flag that
 * UseAvx2 reads.
 */
#include "platform/cpu_features.h"

namespace platform {
namespace {

bool ProcessorHasAvx2() {
#if LQ_AVX2_CODE
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
         __builtin_cpu_supports("bmi") && __builtin_cpu_supports("pclmul");
#else
  return false;
#endif
}

const bool g_processorHasAvx2 = ProcessorHasAvx2();
bool g_vectorPathsAllowed = true;

}  // namespace

namespace cpu_detail {
// Initialized after g_processorHasAvx2, which must stay above it in this file; false until then.
bool g_useAvx2 = g_processorHasAvx2;
}  // namespace cpu_detail

void AllowVectorPaths(bool allowed) {
  g_vectorPathsAllowed = allowed;
  cpu_detail::g_useAvx2 = allowed && g_processorHasAvx2;
}

bool VectorPathsAllowed() { return g_vectorPathsAllowed; }

}  // namespace platform
