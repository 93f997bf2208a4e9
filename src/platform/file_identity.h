#pragma once
// What a path names, as the file system sees it: kind and identity.

#include <cstdint>

#include "platform/native_path.h"

namespace platform {

// The same two identities name the same file, whatever the paths and links.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

enum class FileKind { Missing, Regular, Directory, Other };

struct FileStatus {
  FileKind kind = FileKind::Missing;
  FileIdentity identity;  // when not Missing
  int error = 0;          // why it is Missing: the system's error number
};

// Links followed.
FileStatus StatusOf(const NativePath& path);
// What standard output writes to.
FileStatus StandardOutputStatus();

// Where a chain of links at `path` itself ends (`path` when it is no link); a
// relative link is taken from the folder that holds it. The result may not exist.
NativePath FinalLinkTarget(const NativePath& path);

}  // namespace platform
