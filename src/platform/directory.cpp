#include "platform/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

bool IsDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Whether the entry names a directory once links are followed.
bool EntryIsDirectory(DIR* dir, const dirent& entry) {
#ifdef _DIRENT_HAVE_D_TYPE
  if (entry.d_type == DT_DIR) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
#endif
  struct stat st;
  if (fstatat(dirfd(dir), entry.d_name, &st, 0) != 0) return false;
  return S_ISDIR(st.st_mode);
}

}  // namespace

std::vector<DirEntry> ListDirectory(const NativePath& dir) {
  std::vector<DirEntry> entries;
  DIR* handle = opendir(dir.c_str());
  if (!handle) return entries;
  while (const dirent* entry = readdir(handle)) {
    if (IsDot(entry->d_name)) continue;
    entries.push_back(DirEntry{entry->d_name, EntryIsDirectory(handle, *entry)});
  }
  closedir(handle);
  // std::string compares its characters as unsigned char: byte order.
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return entries;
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
