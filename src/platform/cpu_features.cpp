#include "platform/cpu_features.h"

namespace platform {
namespace {

bool g_vectorPathsAllowed = true;

bool ProcessorHasAvx2() {
#if LQ_AVX2_CODE
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
         __builtin_cpu_supports("bmi");
#else
  return false;
#endif
}

}  // namespace

bool UseAvx2() {
  static const bool has = ProcessorHasAvx2();
  return has && g_vectorPathsAllowed;
}

void AllowVectorPaths(bool allowed) { g_vectorPathsAllowed = allowed; }

bool VectorPathsAllowed() { return g_vectorPathsAllowed; }

}  // namespace platform
