/*
 * Holds a folder open as a descriptor and looks names up relative to it, so lookups stay with the
 * same folder even when its path is renamed. Open fills handle_ and path_ together and Close
 * resets both; the member queries go through handle_, while path_ is just text. The free functions
 * take plain paths instead. Links are followed throughout, and a failure shows as false or an
 * empty list, without a reason.
 */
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
  // Any other known type settles the answer without a system call. Links need their target looked
  // up, and some file systems report DT_UNKNOWN for everything.
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
#endif
  struct stat st;
  // A link to nothing ends here: List still shows it, as no directory.
  if (fstatat(dirFd, entry.d_name, &st, 0) != 0) return false;
  return S_ISDIR(st.st_mode);
}

// O_PATH: a folder that may only be searched still opens; List reopens it for reading.
#ifdef O_PATH
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC;
#endif

int OpenFolder(int at, const char* name) {
  int fd;
  do {
    fd = openat(at, name, kFolderFlags);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

bool Directory::Open(const NativePath& path) {
  // Closing first means that a failed Open leaves the object closed with an empty path.
  Close();
  if (path.Empty()) return false;
  const int fd = OpenFolder(AT_FDCWD, path.c_str());
  if (fd < 0) return false;
  path_ = path;
  handle_ = fd;
  return true;
}

bool Directory::Open(const Directory& parent, const NativePath& name) {
  Close();
  if (!parent.IsOpen() || name.Empty()) return false;
  const int fd = OpenFolder(static_cast<int>(parent.handle_), name.c_str());
  if (fd < 0) return false;
  path_ = parent.path_ / name;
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
  // A descriptor of our own for reading, which fdopendir takes over.
  int fd;
  do {
    // A fresh open of "." has its own read position, so each List starts at the first entry; a dup
    // of handle_ would share one.
    fd = openat(static_cast<int>(handle_), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return entries;
  DIR* handle = fdopendir(fd);
  if (!handle) {
    // fdopendir takes the descriptor over only on success, so here it is still ours to close;
    // later closedir does it.
    close(fd);
    return entries;
  }
  while (const dirent* entry = readdir(handle)) {
    if (IsDot(entry->d_name)) continue;
    entries.push_back(DirEntry{entry->d_name, EntryIsDirectory(fd, *entry)});
  }
  closedir(handle);
  // readdir promises no order.
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return entries;
}

// Whatever is not a directory counts as a file here, FIFOs and devices included.
bool Directory::FileExists(const NativePath& name) const {
  struct stat st;
  return IsOpen() && !name.Empty() &&
         fstatat(static_cast<int>(handle_), name.c_str(), &st, 0) == 0 && !S_ISDIR(st.st_mode);
}

bool Directory::DirectoryExists(const NativePath& name) const {
  struct stat st;
  return IsOpen() && !name.Empty() &&
         fstatat(static_cast<int>(handle_), name.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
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
