/*
 * Reads GetTickCount, which wraps after about 49.7 days of uptime.
 */
#include <windows.h>

#include "platform/tick_count_system.h"

namespace platform {

std::uint32_t SystemTickCount() { return GetTickCount(); }

}  // namespace platform
