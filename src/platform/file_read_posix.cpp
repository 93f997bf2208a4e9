/*
 * Opens regular files and reads them at explicit offsets, so no file position is kept between
 * calls. One ReadAt may return less than asked; callers such as FileChunks::Fill loop until they
 * have enough.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/file_read_system.h"

namespace platform::file_read {
namespace {

// One read call never asks for more (Linux caps a read near 2 GiB anyway).
constexpr std::size_t kMaxRead = std::size_t{1} << 30;

}  // namespace

// FileChunks::Fail treats it like any system error, so it must be an errno value.
const int kOutOfMemory = ENOMEM;

Handle OpenRegular(const Directory* dir, const NativePath& name, std::uint64_t& size) {
  if (name.Empty() || (dir && !dir->IsOpen())) return kNoHandle;
  const int at = dir ? static_cast<int>(dir->Handle()) : AT_FDCWD;
  int fd;
  // O_NONBLOCK: opening a FIFO or a device must never wait.
  do {
    fd = openat(at, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return kNoHandle;
  struct stat st;
  // Checking the descriptor, not the name, ensures that the file checked is the file read.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
    close(fd);
    return kNoHandle;
  }
  // Only a hint; reading works without it, so its result is ignored.
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  size = static_cast<std::uint64_t>(st.st_size);
  return fd;
}

std::int64_t ReadAt(Handle handle, char* buffer, std::size_t size, std::uint64_t offset,
                    int& error) {
  for (;;) {
    // A request for 3 GiB takes at least three calls.
    const ssize_t got = pread(static_cast<int>(handle), buffer, std::min(size, kMaxRead),
                              static_cast<off_t>(offset));
    if (got >= 0) return got;
    if (errno != EINTR) {
      error = errno;
      return -1;
    }
  }
}

void Close(Handle handle) { close(static_cast<int>(handle)); }

}  // namespace platform::file_read
