#pragma once
// Writing a file, created or replaced: whole, or streamed in blocks.

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/native_path.h"

namespace platform {

// Thrown when a file cannot be created or written; what() is UTF-8 text that
// names the file and the system's reason.
class FileWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void WriteWholeFile(const NativePath& path, std::string_view bytes);

// A file written in pieces, with the same errors as WriteWholeFile: creating
// it fails with "无法创建文件…", writing or closing with "无法写入文件…".
class FileWriter {
 public:
  FileWriter() = default;  // holds nothing
  ~FileWriter();           // closes what is still open, reporting nothing
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Creates or replaces the file at `path`.
  void Create(const NativePath& path);
  // Writes to standard output (named "-" in errors); Close leaves it open.
  void OpenStandardOutput();
  bool IsOpen() const { return fd_ >= 0; }
  // Writes every byte, or throws; the file is then closed.
  void Write(std::string_view bytes);
  // Closes the file; a delayed write error shows here.
  void Close();

 private:
  [[noreturn]] void FailWrite(int error);

  int fd_ = -1;
  bool ownsFd_ = false;
  NativePath path_;
};

}  // namespace platform
