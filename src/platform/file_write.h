#pragma once
// Writing a file, created or replaced whole: the bytes go to a temporary file
// beside it, which takes the file's place only once every byte is written.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/native_path.h"

namespace platform {

// Thrown when a file cannot be created or written; what() is UTF-8 text that
// names the file and the reason.
class FileWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file written in pieces. Creating it fails with "无法创建文件…", writing or
// closing with "无法写入文件…". A file that is not written to the end (an
// error, or no Close) leaves the file it was to replace as it was.
class FileWriter {
 public:
  FileWriter() = default;  // holds nothing
  ~FileWriter();           // removes an unfinished temporary, reporting nothing
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Starts creating or replacing the file at `path`, or the file a link there
  // names. Only a regular file or a new name can be replaced: anything else
  // is refused at once.
  void Create(const NativePath& path);
  // Writes to standard output (named "-" in errors); Close leaves it open.
  // A non-blocking output is waited for when full.
  void OpenStandardOutput();
  // Writes every byte, or throws; the file is then given up.
  void Write(std::string_view bytes);
  // Puts the file written in place; a delayed write error shows here.
  void Close();

 private:
  [[noreturn]] void FailWrite(int error);
  void Discard();

  std::intptr_t handle_ = -1;
  bool ownsHandle_ = false;
  NativePath path_;    // as given, for messages
  NativePath target_;  // the file replaced: links at the path resolved
  NativePath temp_;    // the temporary being written, or empty
};

}  // namespace platform
