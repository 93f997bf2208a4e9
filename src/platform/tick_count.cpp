#include "platform/tick_count.h"

#include <atomic>
#include <chrono>

namespace platform {
namespace {

std::atomic<TickSource> g_tickSource{nullptr};

std::uint32_t SteadyTicks() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

}  // namespace

std::uint32_t TickCount() {
  const TickSource source = g_tickSource.load(std::memory_order_relaxed);
  return source ? source() : SteadyTicks();
}

void SetTickSourceForTesting(TickSource source) {
  g_tickSource.store(source, std::memory_order_relaxed);
}

}  // namespace platform
