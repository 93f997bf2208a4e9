#pragma once
// A file held open for writing by a handle of its own, as the game server
// holds the log it appends to. On Windows it lets others only read, as a
// strict logger does.

#include <cstdint>
#include <string>
#include <string_view>

#include "support/temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

class WriterHandle {
 public:
  explicit WriterHandle(const std::string& path) {
#ifdef _WIN32
    handle_ = CreateFileW(FsPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
#else
    fd_ = open(path.c_str(), O_WRONLY | O_CLOEXEC);
#endif
  }
  ~WriterHandle() {
#ifdef _WIN32
    if (IsOpen()) CloseHandle(handle_);
#else
    if (IsOpen()) close(fd_);
#endif
  }
  WriterHandle(const WriterHandle&) = delete;
  WriterHandle& operator=(const WriterHandle&) = delete;

  bool IsOpen() const {
#ifdef _WIN32
    return handle_ != INVALID_HANDLE_VALUE;
#else
    return fd_ >= 0;
#endif
  }
  // Cuts the file to `size` bytes.
  bool Truncate(std::uint64_t size) {
#ifdef _WIN32
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(size);
    return SetFilePointerEx(handle_, at, nullptr, FILE_BEGIN) && SetEndOfFile(handle_);
#else
    return ftruncate(fd_, static_cast<off_t>(size)) == 0;
#endif
  }
  // Writes all of `bytes` at `offset`.
  bool WriteAt(std::string_view bytes, std::uint64_t offset) {
#ifdef _WIN32
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD written = 0;
    return WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, &at) &&
           written == bytes.size();
#else
    return pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset)) ==
           static_cast<ssize_t>(bytes.size());
#endif
  }

 private:
#ifdef _WIN32
  HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
  int fd_ = -1;
#endif
};
