/*
 * Reads the milliseconds from a replacement clock when one is set, otherwise from the system.
 */
#include "platform/tick_count.h"

#include <atomic>

#include "platform/tick_count_system.h"

namespace platform {
namespace {

std::atomic<TickSource> g_tickSource{nullptr};

}  // namespace

std::uint32_t TickCount() {
  // Loaded once, so the pointer tested is the pointer called.
  const TickSource source = g_tickSource.load(std::memory_order_relaxed);
  return source ? source() : SystemTickCount();
}

void SetTickSourceForTesting(TickSource source) {
  g_tickSource.store(source, std::memory_order_relaxed);
}

}  // namespace platform
