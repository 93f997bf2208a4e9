/*
 * Reports kind and identity from stat results, and walks chains of links by name. A failed stat
 * gives Missing plus errno, so a path barred by permissions is Missing too, told apart by its
 * error.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_identity.h"

namespace platform {

namespace {

FileStatus StatusOfStat(const struct stat& st) {
  FileStatus status;
  status.kind = S_ISREG(st.st_mode)   ? FileKind::Regular
                : S_ISDIR(st.st_mode) ? FileKind::Directory
                                      : FileKind::Other;
  // Inode numbers are unique only within one device, hence the pair.
  status.identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  return status;
}

}  // namespace

FileStatus StatusOf(const NativePath& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    FileStatus status;
    status.error = errno;
    return status;
  }
  return StatusOfStat(st);
}

FileStatus StandardOutputStatus() {
  struct stat st;
  if (fstat(STDOUT_FILENO, &st) != 0) {
    FileStatus status;
    status.error = errno;
    return status;
  }
  return StatusOfStat(st);
}

NativePath FinalLinkTarget(const NativePath& path) {
  // As many links as the system follows before it reports a loop.
  constexpr int kMaxLinks = 40;
  NativePath current = path;
  for (int i = 0; i < kMaxLinks; ++i) {
    struct stat st;
    if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    char target[4096];
    const ssize_t n = readlink(current.c_str(), target, sizeof target);
    // readlink cuts a long target silently, so a full buffer may hold only part of it.
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof target) return current;
    NativePath next(std::string_view(target, static_cast<std::size_t>(n)));
    // For example, "logs/today" pointing to "b.log" continues at "logs/b.log".
    if (!next.IsAbsolute()) next = current.Folder() / next;
    current = std::move(next);
  }
  return current;
}

}  // namespace platform
