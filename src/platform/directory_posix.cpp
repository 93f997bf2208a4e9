#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/directory.h"

namespace platform {
namespace {

bool IsDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Whether the entry names a directory once links are followed.
bool EntryIsDirectory(int dirFd, const dirent& entry) {
#ifdef _DIRENT_HAVE_D_TYPE
  if (entry.d_type == DT_DIR) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
#endif
  struct stat st;
  if (fstatat(dirFd, entry.d_name, &st, 0) != 0) return false;
  return S_ISDIR(st.st_mode);
}

}  // namespace

bool Directory::Open(const NativePath& path) {
  Close();
  if (path.Empty()) return false;
  int fd;
  // O_NONBLOCK: a FIFO named like a folder must never make the open wait.
  do {
    fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  path_ = path;
  handle_ = fd;
  return true;
}

void Directory::Close() {
  if (handle_ != kNoHandle) close(static_cast<int>(handle_));
  handle_ = kNoHandle;
  path_ = NativePath();
}

std::vector<DirEntry> Directory::List() const {
  std::vector<DirEntry> entries;
  if (!IsOpen()) return entries;
  // fdopendir takes the descriptor over; a duplicate keeps ours open.
  const int fd = fcntl(static_cast<int>(handle_), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return entries;
  DIR* handle = fdopendir(fd);
  if (!handle) {
    close(fd);
    return entries;
  }
  rewinddir(handle);
  while (const dirent* entry = readdir(handle)) {
    if (IsDot(entry->d_name)) continue;
    entries.push_back(DirEntry{entry->d_name, EntryIsDirectory(fd, *entry)});
  }
  closedir(handle);
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return entries;
}

bool Directory::FileExists(const NativePath& name) const {
  struct stat st;
  return IsOpen() && !name.Empty() &&
         fstatat(static_cast<int>(handle_), name.c_str(), &st, 0) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const NativePath& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const NativePath& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace platform
