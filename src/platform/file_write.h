#pragma once
// Writing a whole file, created or replaced.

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

}  // namespace platform
