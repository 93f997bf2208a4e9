/*
 * Answers folder queries by full path: Open checks that a path leads to a folder and keeps a
 * handle to it, but List, FileExists and DirectoryExists build their paths from path_. The handle
 * shares delete access, so the folder can be renamed while open, and lookups then still use the
 * old path. TargetAttributes is the common step that sees through links for all the existence
 * checks.
 */
#include <windows.h>

#include <algorithm>

#include "platform/directory.h"
#include "platform/wide_path.h"

namespace platform {
namespace {

bool IsDot(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// The attributes of what `path` names, links followed; false when it cannot
// be reached.
bool TargetAttributes(const std::wstring& path, DWORD& attributes) {
  // One cheap call settles ordinary files and folders; a reparse point alone costs the extra open
  // below.
  attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return true;
  // A link: the attributes above are its own; open what it names.
  const HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  attributes = info.dwFileAttributes;
  return known;
}

// Not the opposite of IsFileAt: both are false for a path that cannot be reached. TargetAttributes
// must come first in the condition, since it fills in attributes.
bool IsDirectoryAt(const std::wstring& path) {
  DWORD attributes;
  return TargetAttributes(path, attributes) && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFileAt(const std::wstring& path) {
  DWORD attributes;
  return TargetAttributes(path, attributes) && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool Directory::Open(const NativePath& path) {
  Close();
  if (path.Empty()) return false;
  // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS. The flag does not keep plain
  // files out, so the attributes are checked next.
  const HANDLE handle = CreateFileW(SystemPath(path).c_str(), FILE_LIST_DIRECTORY,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info) ||
      !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    CloseHandle(handle);
    return false;
  }
  path_ = path;
  handle_ = reinterpret_cast<std::intptr_t>(handle);
  return true;
}

bool Directory::Open(const Directory& parent, const NativePath& name) {
  if (!parent.IsOpen() || name.Empty()) {
    Close();
    return false;
  }
  // Joined into a local before Open runs, because Open begins with Close, which would clear
  // parent.path_ if parent were this object.
  const NativePath path = parent.path_ / name;
  return Open(path);
}

void Directory::Close() {
  if (handle_ != kNoHandle) CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = kNoHandle;
  path_ = NativePath();
}

std::vector<DirEntry> Directory::List() const {
  std::vector<DirEntry> entries;
  if (!IsOpen()) return entries;
  // Serves as a bare prefix: '*' and the found names are appended with no separator in between, so
  // it has to end in one.
  const std::wstring folder = SystemPathIn(path_, NativePath());
  WIN32_FIND_DATAW found;
  // FindExInfoBasic leaves out the short 8.3 names, which nothing here reads, and the large fetch
  // takes more entries per call.
  const HANDLE search = FindFirstFileExW((folder + L'*').c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    // In a do-while loop, continue goes to the condition, so FindNextFileW still moves on.
    if (IsDot(found.cFileName)) continue;
    bool isDirectory = found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    // The attributes found are those of the link itself, so its target is asked instead. A link to
    // nothing stays in the list as no directory.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      isDirectory = IsDirectoryAt(folder + found.cFileName);
    }
    entries.push_back(DirEntry{PathFromWide(found.cFileName), isDirectory});
  } while (FindNextFileW(search, &found));
  // A search handle needs FindClose; CloseHandle does not fit it.
  FindClose(search);
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return entries;
}

bool Directory::FileExists(const NativePath& name) const {
  return IsOpen() && !name.Empty() && IsFileAt(SystemPathIn(path_, name));
}

bool Directory::DirectoryExists(const NativePath& name) const {
  return IsOpen() && !name.Empty() && IsDirectoryAt(SystemPathIn(path_, name));
}

bool DirectoryExists(const NativePath& path) {
  return !path.Empty() && IsDirectoryAt(SystemPath(path));
}

bool FileExists(const NativePath& path) { return !path.Empty() && IsFileAt(SystemPath(path)); }

}  // namespace platform
