#include "platform/file_chunks.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "platform/file_read_system.h"
#include "platform/system_error_text.h"

namespace platform {
namespace {

std::atomic<std::uint64_t> g_failureOffset{0};
std::atomic<int> g_failureCode{0};

// Bytes up to and including the last line break of [data, data + size) that
// can be known to be whole: a CR as the very last byte may still have its LF
// to come, so it is held back. 0 when there is none.
std::size_t WholeLinesEnd(const char* data, std::size_t size) {
  std::size_t i = size;
  if (i > 0 && data[i - 1] == '\r') --i;
  while (i > 0) {
    const char c = data[i - 1];
    if (c == '\n' || c == '\r') return i;
    --i;
  }
  return 0;
}

}  // namespace

void SetReadFailureForTesting(std::uint64_t offset, int code) {
  g_failureOffset.store(offset, std::memory_order_relaxed);
  g_failureCode.store(code, std::memory_order_relaxed);
}

FileChunks::FileChunks(std::size_t chunkSize) : chunkSize_(std::max<std::size_t>(chunkSize, 1)) {}

FileChunks::~FileChunks() {
  Close();
  delete[] buffer_;
}

void FileChunks::Close() {
  if (handle_ != file_read::kNoHandle) file_read::Close(handle_);
  handle_ = file_read::kNoHandle;
  filled_ = 0;
  handedOut_ = 0;
  offset_ = 0;
  size_ = 0;
  atEnd_ = true;
}

bool FileChunks::Open(const Directory& dir, const NativePath& name) { return OpenIn(&dir, name); }

bool FileChunks::Open(const NativePath& path) { return OpenIn(nullptr, path); }

bool FileChunks::OpenIn(const Directory* dir, const NativePath& name) {
  Close();
  std::uint64_t size = 0;
  const file_read::Handle handle = file_read::OpenRegular(dir, name, size);
  if (handle == file_read::kNoHandle) return false;
  handle_ = handle;
  size_ = size;
  atEnd_ = size == 0;
  name_ = dir ? dir->Path() / name : name;
  if (capacity_ < chunkSize_) {
    delete[] buffer_;
    buffer_ = nullptr;
    capacity_ = 0;
    buffer_ = new (std::nothrow) char[chunkSize_ + kPadding];
    if (!buffer_) Fail(file_read::kOutOfMemory);
    capacity_ = chunkSize_;
  }
  return true;
}

bool FileChunks::Next(std::string_view& view) {
  if (handedOut_ > 0) {
    std::memmove(buffer_, buffer_ + handedOut_, filled_ - handedOut_);
    filled_ -= handedOut_;
    handedOut_ = 0;
  }
  for (;;) {
    Fill();
    const std::size_t end = atEnd_ ? filled_ : WholeLinesEnd(buffer_, filled_);
    if (end > 0) {
      std::memset(buffer_ + filled_, 0, kPadding);
      view = std::string_view(buffer_, end);
      handedOut_ = end;
      return true;
    }
    if (atEnd_) return false;
    Grow();  // one line fills the whole buffer
  }
}

// Reads until the buffer is full or the file ends.
void FileChunks::Fill() {
  while (!atEnd_ && filled_ < capacity_) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(capacity_ - filled_, size_ - offset_));
    const int failure = g_failureCode.load(std::memory_order_relaxed);
    int error = 0;
    std::int64_t got;
    if (failure != 0 && offset_ + want > g_failureOffset.load(std::memory_order_relaxed)) {
      got = -1;
      error = failure;
    } else {
      got = file_read::ReadAt(handle_, buffer_ + filled_, want, offset_, error);
    }
    if (got < 0) Fail(error);
    filled_ += static_cast<std::size_t>(got);
    offset_ += static_cast<std::uint64_t>(got);
    // A read that gives nothing: the file was cut shorter while it was read.
    if (got == 0 || offset_ >= size_) atEnd_ = true;
  }
}

void FileChunks::Grow() {
  if (capacity_ > (std::numeric_limits<std::size_t>::max() - kPadding) / 2) {
    Fail(file_read::kOutOfMemory);
  }
  const std::size_t capacity = capacity_ * 2;
  char* buffer = new (std::nothrow) char[capacity + kPadding];
  if (!buffer) Fail(file_read::kOutOfMemory);
  std::memcpy(buffer, buffer_, filled_);
  delete[] buffer_;
  buffer_ = buffer;
  capacity_ = capacity;
}

void FileChunks::Fail(int error) const {
  // The path goes through its text form so that what() stays valid UTF-8.
  throw FileReadError("无法读取文件“" + ToUtf8(PathToText(name_)) + "”：" + SystemErrorText(error));
}

}  // namespace platform
