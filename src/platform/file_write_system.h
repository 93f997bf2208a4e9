#pragma once
// The system calls behind FileWriter; one implementation per system.

#include <cstdint>
#include <string>

#include "platform/native_path.h"

namespace platform::file_system {

using Handle = std::intptr_t;
inline constexpr Handle kNoHandle = -1;

// The error number for a target that is a directory.
extern const int kIsDirectory;

// Results are 0 or the system's error number. CreateNew fails when `path`
// exists; the new file takes the permissions of `modelFile` when it is given.
int CreateNew(const NativePath& path, const NativePath* modelFile, Handle& handle);
// Every byte; waits while a non-blocking handle cannot take more.
int WriteAll(Handle handle, const char* bytes, std::size_t count);
int Close(Handle handle);
// Puts `from` in place of `to`, replacing it.
int Replace(const NativePath& from, const NativePath& to);
void Remove(const NativePath& path);
Handle StandardOutput();
std::uint32_t ProcessNumber();
std::string Reason(int error);

}  // namespace platform::file_system
