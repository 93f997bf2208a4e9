#include "platform/memory_pages.h"

namespace platform {

// Committed pages fault in as they are first written.
bool PrefaultWritable(void*, std::size_t) { return false; }

}  // namespace platform
