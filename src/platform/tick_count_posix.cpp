/*
 * Derives the tick count from the steady clock, which clock changes do not move.
 */
#include <chrono>

#include "platform/tick_count_system.h"

namespace platform {

std::uint32_t SystemTickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  // Keeps the value modulo 2^32: 4294967297 ms gives 1.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

}  // namespace platform
