#include <windows.h>

#include <algorithm>

#include "platform/file_read_system.h"
#include "platform/wide_path.h"

namespace platform::file_read {
namespace {

// One ReadFile call never asks for more (its count is 32 bits).
constexpr std::size_t kMaxRead = std::size_t{1} << 30;

}  // namespace

const int kOutOfMemory = ERROR_NOT_ENOUGH_MEMORY;

Handle OpenRegular(const Directory* dir, const NativePath& name, std::uint64_t& size) {
  if (name.Empty() || (dir && !dir->IsOpen())) return kNoHandle;
  const std::wstring path = dir ? SystemPathIn(dir->Path(), name) : SystemPath(name);
  // Others may go on writing, renaming and deleting: the game server keeps
  // today's log open for writing while it is queried.
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return kNoHandle;
  // Only disk files: a pipe, a console or a device is never read (and so
  // never waited for).
  BY_HANDLE_FILE_INFORMATION info;
  LARGE_INTEGER fileSize;
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !GetFileSizeEx(handle, &fileSize) ||
      fileSize.QuadPart < 0) {
    CloseHandle(handle);
    return kNoHandle;
  }
  size = static_cast<std::uint64_t>(fileSize.QuadPart);
  return reinterpret_cast<Handle>(handle);
}

std::int64_t ReadAt(Handle handle, char* buffer, std::size_t size, std::uint64_t offset,
                    int& error) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  if (ReadFile(reinterpret_cast<HANDLE>(handle), buffer,
               static_cast<DWORD>(std::min(size, kMaxRead)), &got, &at)) {
    return got;
  }
  const DWORD lastError = GetLastError();
  if (lastError == ERROR_HANDLE_EOF) return 0;
  error = static_cast<int>(lastError);
  return -1;
}

void Close(Handle handle) { CloseHandle(reinterpret_cast<HANDLE>(handle)); }

}  // namespace platform::file_read
