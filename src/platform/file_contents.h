#pragma once
// Read-only access to the whole content of one regular file.
//
// The bytes are copied into memory owned by the object rather than mapped, so a
// file that another process truncates while it is read can never fault (a
// mapping would raise SIGBUS on the lost pages); it just yields fewer bytes.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/native_path.h"

namespace platform {

class FileContents {
 public:
  FileContents() = default;
  ~FileContents();
  FileContents(const FileContents&) = delete;
  FileContents& operator=(const FileContents&) = delete;

  // Releases what is held, then reads the file. False, holding nothing, when the
  // path is no regular file (links followed; FIFOs, sockets and devices are
  // refused without ever blocking), cannot be opened or read, or is empty.
  bool Load(const NativePath& path);
  void Release();

  bool Loaded() const { return data_ != nullptr; }
  const char* Data() const { return data_; }
  // Bytes actually read: less than the size at opening when the file shrank.
  // At least 16 zero bytes follow them, so scanners may read a word past the end.
  std::int64_t Size() const { return size_; }

 private:
  char* data_ = nullptr;
  std::int64_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace platform
