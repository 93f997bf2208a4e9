#pragma once
// Milliseconds from a steady clock, truncated to 32 bits: wraps like a
// 32-bit tick counter.

#include <cstdint>

namespace platform {

std::uint32_t TickCount();

// Replaces the clock (tests); nullptr restores the steady clock.
using TickSource = std::uint32_t (*)();
void SetTickSourceForTesting(TickSource source);

}  // namespace platform
