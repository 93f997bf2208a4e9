#include "platform/file_contents.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "platform/file_read_system.h"

namespace platform {
namespace {

constexpr std::size_t kPadding = 16;
// Reads up to `size` bytes from the start of the file; the count actually read
// (less when the file shrank meanwhile), or -1 on a read error.
std::int64_t ReadAll(file_read::Handle handle, char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    int error = 0;
    const std::int64_t got = file_read::ReadAt(handle, buffer + done, size - done, done, error);
    if (got < 0) return -1;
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

  std::uint64_t fileSize = 0;
  const file_read::Handle handle = file_read::OpenRegular(nullptr, path, fileSize);
  if (handle == file_read::kNoHandle) return fail();
  struct Closer {
    file_read::Handle handle;
    ~Closer() { file_read::Close(handle); }
  } closer{handle};
  if (fileSize == 0 || fileSize > std::numeric_limits<std::size_t>::max() - kPadding) {
    return fail();
  }
  const auto size = static_cast<std::size_t>(fileSize);

  std::size_t newCapacity = capacity;
  if (size + kPadding > capacity) {
    delete[] buffer;
    newCapacity = size + kPadding;
    buffer = new (std::nothrow) char[newCapacity];
    if (!buffer) return false;
  }
  const std::int64_t read = ReadAll(handle, buffer, size);
  if (read <= 0) return fail();
  std::memset(buffer + read, 0, kPadding);

  data_ = buffer;
  size_ = read;
  capacity_ = newCapacity;
  return true;
}

}  // namespace platform
