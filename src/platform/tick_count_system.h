#pragma once
// The system's millisecond clock behind TickCount; one implementation per system.

#include <cstdint>

namespace platform {

std::uint32_t SystemTickCount();

}  // namespace platform
