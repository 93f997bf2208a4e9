#pragma once
// Directory enumeration and existence tests.

#include <cstdint>
#include <vector>

#include "platform/native_path.h"

namespace platform {

struct DirEntry {
  NativePath name;           // the entry's own name
  bool isDirectory = false;  // links followed
};

// An open folder: its entries are listed, tested and opened relative to it,
// so how long or how spelled the folder's own path was no longer matters.
class Directory {
 public:
  Directory() = default;
  ~Directory();
  Directory(Directory&& other) noexcept;
  Directory& operator=(Directory&& other) noexcept;

  // Releases the folder held, then opens `path` (links followed). False,
  // holding nothing, when it is no directory or cannot be opened.
  bool Open(const NativePath& path);
  // The same for the folder `name` inside `parent`.
  bool Open(const Directory& parent, const NativePath& name);
  void Close();
  bool IsOpen() const { return handle_ != kNoHandle; }
  const NativePath& Path() const { return path_; }

  // Every entry except "." and "..", sorted by name (byte order) so that a
  // folder gives the same order on every machine. Empty when the folder
  // cannot be enumerated.
  std::vector<DirEntry> List() const;
  // Whether `name` in this folder exists and is no directory (links followed).
  bool FileExists(const NativePath& name) const;
  // Whether `name` in this folder is a directory (links followed).
  bool DirectoryExists(const NativePath& name) const;

  // The system's handle of the folder, for the system layer.
  std::intptr_t Handle() const { return handle_; }

 private:
  static constexpr std::intptr_t kNoHandle = -1;
  NativePath path_;
  std::intptr_t handle_ = kNoHandle;
};

// The entries of the folder at `dir`, as Directory::List gives them.
std::vector<DirEntry> ListDirectory(const NativePath& dir);

// Links followed. FileExists is false for a directory.
bool DirectoryExists(const NativePath& path);
bool FileExists(const NativePath& path);

}  // namespace platform
