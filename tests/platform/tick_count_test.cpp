/*
 * Checks that TickCount follows the system's millisecond clock and that a test can put its own
 * source in place of it. Real readings are bracketed between two readings of the same clock, since
 * an exact value cannot be foreseen.
 */
#include "platform/tick_count.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <chrono>
#include <cstdint>

namespace {

using platform::SetTickSourceForTesting;
using platform::TickCount;

// The clock TickCount follows: GetTickCount on Windows, the steady clock elsewhere.
std::uint32_t SteadyMillis() {
#ifdef _WIN32
  return GetTickCount();
#else
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  // The cast keeps the low 32 bits, so this value wraps after 2^32 ms, about 49.7 days, as
  // GetTickCount does.
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
#endif
}

TEST(TickCount, FollowsTheSteadyClockInMilliseconds) {
  const std::uint32_t before = SteadyMillis();
  const std::uint32_t tick = TickCount();
  const std::uint32_t after = SteadyMillis();
  // Unsigned differences stay right across a wrap of the 32-bit counter.
  EXPECT_LE(static_cast<std::uint32_t>(tick - before), static_cast<std::uint32_t>(after - before));
}

// FakeTick is a plain function without parameters, so the value it returns is set through this
// global.
std::uint32_t g_fakeTick = 0;
std::uint32_t FakeTick() { return g_fakeTick; }

TEST(TickCount, TestSourceReplacesAndRestoresTheClock) {
  SetTickSourceForTesting(FakeTick);
  g_fakeTick = 0xFFFFFFF0u;
  EXPECT_EQ(TickCount(), 0xFFFFFFF0u);
  g_fakeTick = 5;
  EXPECT_EQ(TickCount(), 5u);
  // From 0xFFFFFFF0 it takes 16 steps to reach zero and 5 more to reach 5, hence 21.
  EXPECT_EQ(static_cast<std::uint32_t>(TickCount() - 0xFFFFFFF0u), 21u);  // wraps like 32 bits
  // The source outlives the test, so the real clock is put back here; the bracketed reading below
  // confirms it.
  SetTickSourceForTesting(nullptr);
  const std::uint32_t before = SteadyMillis();
  const std::uint32_t tick = TickCount();
  const std::uint32_t after = SteadyMillis();
  EXPECT_LE(static_cast<std::uint32_t>(tick - before), static_cast<std::uint32_t>(after - before));
}

}  // namespace
