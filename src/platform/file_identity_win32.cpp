/*
 * Reads kind and identity from an open handle, so StatusOf and StandardOutputStatus share
 * StatusOfHandle. StatusOf closes the handle it opened; the standard output handle belongs to the
 * process and stays open. FinalLinkTarget lets the system resolve the whole chain at once.
 */
#include <windows.h>

#include "platform/file_identity.h"
#include "platform/wide_path.h"

namespace platform {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

FileStatus StatusOfHandle(HANDLE handle) {
  FileStatus status;
  BY_HANDLE_FILE_INFORMATION info;
  // Pipes and consoles are not disk files and become Other, as does a file whose information
  // cannot be read. Their identity stays all zeros, so it tells none of them apart.
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info)) {
    status.kind = FileKind::Other;
  } else {
    status.kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Directory
                                                                     : FileKind::Regular;
    // Widened before the shift, as a 32-bit value cannot be shifted by 32. High 1 and low 2 give
    // 0x100000002.
    status.identity = {info.dwVolumeSerialNumber,
                       (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
  }
  return status;
}

}  // namespace

FileStatus StatusOf(const NativePath& path) {
  // Attributes only: opens any file, folder or device without touching it;
  // links are followed.
  const HANDLE handle = CreateFileW(SystemPath(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    FileStatus status;
    status.error = static_cast<int>(GetLastError());
    return status;
  }
  const FileStatus status = StatusOfHandle(handle);
  CloseHandle(handle);
  return status;
}

FileStatus StandardOutputStatus() {
  const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
    FileStatus status;
    status.error = static_cast<int>(GetLastError());
    return status;
  }
  return StatusOfHandle(handle);
}

NativePath FinalLinkTarget(const NativePath& path) {
  const std::wstring wide = SystemPath(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  // A path that is no link comes back exactly as the caller spelled it.
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return path;
  }
  const HANDLE handle = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return path;  // a link to nothing
  std::wstring target(MAX_PATH, L'\0');
  DWORD length;
  for (;;) {
    length = GetFinalPathNameByHandleW(handle, target.data(), static_cast<DWORD>(target.size()),
                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    // When the buffer is too small, the length returned includes the closing zero; on success it
    // does not. A path of 300 characters first gives 301 against 260, then 300 against 301, which
    // ends the loop. A failure gives 0 and leaves too, to be handled below.
    if (length < target.size()) break;
    target.resize(length);
  }
  CloseHandle(handle);
  if (length == 0) return path;
  target.resize(length);
  return PathFromWide(target);
}

}  // namespace platform
