#pragma once
// Reading a file in bounded chunks of whole lines.
//
// Memory does not grow with the file: a chunk holds up to the chunk size,
// and more only while one line is longer than that. The bytes are copied into
// memory of our own rather than mapped, so a file that another process
// truncates while it is read can never fault; it just yields fewer bytes.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "platform/directory.h"
#include "platform/native_path.h"

namespace platform {

// A file that was opened could not be read to its end. what() is UTF-8 text
// that names the file and the system's reason.
class FileReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FileChunks {
 public:
  // Small enough that a chunk is still in the level 2 cache when the line
  // walk reads it after the copy.
  static constexpr std::size_t kDefaultChunkSize = std::size_t{256} << 10;
  // Readable bytes after every view (of any value; zeros after the last one).
  static constexpr std::size_t kPadding = 64;

  explicit FileChunks(std::size_t chunkSize = kDefaultChunkSize);
  ~FileChunks();
  FileChunks(const FileChunks&) = delete;
  FileChunks& operator=(const FileChunks&) = delete;

  // Closes the file held, then opens `name` in `dir` (or the path `name`).
  // False, holding nothing, when it is no regular file (links followed; FIFOs,
  // sockets and devices refused without blocking) or cannot be opened.
  bool Open(const Directory& dir, const NativePath& name);
  bool Open(const NativePath& path);
  void Close();

  // The next run of whole lines: it ends right after a line break (a CR LF is
  // never split) or at the end of the file. False once the file is read, up
  // to its size at opening or where it was cut. Throws FileReadError on a
  // read error or when memory for a long line runs out. The view lasts until
  // the next call.
  bool Next(std::string_view& view);

 private:
  bool OpenIn(const Directory* dir, const NativePath& name);
  void Fill();
  void Grow();
  [[noreturn]] void Fail(int error) const;

  std::size_t chunkSize_;
  char* buffer_ = nullptr;
  std::size_t capacity_ = 0;   // usable bytes; kPadding more are allocated
  std::size_t filled_ = 0;     // bytes in the buffer
  std::size_t handedOut_ = 0;  // bytes of the last view, dropped at the next call
  std::intptr_t handle_ = -1;
  std::uint64_t offset_ = 0;  // file position of the byte after the buffer's
  std::uint64_t size_ = 0;    // the file's size at opening
  bool atEnd_ = true;
  NativePath name_;  // for messages
};

// Tests: reads at or beyond `offset` fail with the system's error `code`
// (0 turns it off).
void SetReadFailureForTesting(std::uint64_t offset, int code);

}  // namespace platform
