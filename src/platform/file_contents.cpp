#include "platform/file_contents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

namespace platform {
namespace {

constexpr std::size_t kPadding = 16;
// One read call never asks for more (Linux caps a read near 2 GiB anyway).
constexpr std::size_t kMaxChunk = std::size_t{1} << 30;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

int OpenForReading(const NativePath& path) {
  int fd;
  // O_NONBLOCK: opening a FIFO or a device must never wait.
  do {
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Reads up to `size` bytes from the start of the file; the count actually read
// (less when the file shrank meanwhile), or -1 on a read error.
std::int64_t ReadAll(int fd, char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const std::size_t want = std::min(size - done, kMaxChunk);
    const ssize_t got = pread(fd, buffer + done, want, static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<std::int64_t>(done);
}

}  // namespace

FileContents::~FileContents() { Release(); }

void FileContents::Release() {
  delete[] data_;
  data_ = nullptr;
  size_ = 0;
  capacity_ = 0;
}

bool FileContents::Load(const NativePath& path) {
  // The buffer is kept for reuse until it proves too small or the load fails.
  char* buffer = data_;
  const std::size_t capacity = capacity_;
  data_ = nullptr;
  size_ = 0;
  capacity_ = 0;
  auto fail = [&] {
    delete[] buffer;
    return false;
  };

  FileDescriptor fd(OpenForReading(path));
  if (fd.Get() < 0) return fail();
  struct stat st;
  if (fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return fail();
  const auto fileSize = static_cast<std::uint64_t>(st.st_size);
  if (fileSize > std::numeric_limits<std::size_t>::max() - kPadding) return fail();
  const auto size = static_cast<std::size_t>(fileSize);

  std::size_t newCapacity = capacity;
  if (size + kPadding > capacity) {
    delete[] buffer;
    newCapacity = size + kPadding;
    buffer = new (std::nothrow) char[newCapacity];
    if (!buffer) return false;
  }
  posix_fadvise(fd.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  const std::int64_t read = ReadAll(fd.Get(), buffer, size);
  if (read <= 0) return fail();
  std::memset(buffer + read, 0, kPadding);

  data_ = buffer;
  size_ = read;
  capacity_ = newCapacity;
  return true;
}

std::int64_t RegularFileSize(const NativePath& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

}  // namespace platform
