#pragma once
// Backing fresh memory with pages ahead of its first writes.

#include <cstddef>

namespace platform {

// Asks the system for writable pages behind the whole pages of
// [data, data + bytes) now, in one call, in place of one fault per page at
// the first write to each. A hint: false when the system did not, and the
// pages then fault as usual.
bool PrefaultWritable(void* data, std::size_t bytes);

}  // namespace platform
