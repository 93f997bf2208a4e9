#pragma once
// The system calls behind reading files; one implementation per system.

#include <cstddef>
#include <cstdint>

#include "platform/directory.h"
#include "platform/native_path.h"

namespace platform::file_read {

using Handle = std::intptr_t;
inline constexpr Handle kNoHandle = -1;

// Opens a regular file for reading (links followed; FIFOs, sockets and devices
// are refused without ever blocking): `name` inside `dir`, or the path `name`
// when `dir` is null. kNoHandle when it is no regular file or cannot be opened.
Handle OpenRegular(const Directory* dir, const NativePath& name, std::uint64_t& size);
// Reads up to `size` bytes at `offset`: the count read, 0 at the end of the
// file, or -1 with the system's error number in `error`.
std::int64_t ReadAt(Handle handle, char* buffer, std::size_t size, std::uint64_t offset,
                    int& error);
void Close(Handle handle);
// The system's error number for memory exhausted.
extern const int kOutOfMemory;

}  // namespace platform::file_read
