#pragma once
// Directory enumeration and existence tests.

#include <string>
#include <vector>

#include "platform/native_path.h"

namespace platform {

struct DirEntry {
  std::string name;          // the entry's own name, native bytes
  bool isDirectory = false;  // links followed
};

// Every entry of `dir` except "." and "..", sorted by name (byte order) so
// that a folder gives the same order on every machine. Empty when `dir`
// cannot be enumerated.
std::vector<DirEntry> ListDirectory(const NativePath& dir);

// Links followed. FileExists is false for a directory.
bool DirectoryExists(const NativePath& path);
bool FileExists(const NativePath& path);

}  // namespace platform
