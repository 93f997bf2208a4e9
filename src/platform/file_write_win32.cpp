/*
 * Carries out file writes through Win32 handles, carried as integers in Handle. CreateNew makes
 * the file, WriteAll fills it, and Close must come before Replace moves it over the target.
 * Failures come back as GetLastError values, which Reason can turn into text.
 */
#include <windows.h>

#include <algorithm>

#include "platform/console_text_win32.h"
#include "platform/file_write_system.h"
#include "platform/system_error_text.h"
#include "platform/wide_path.h"

namespace platform::file_system {
namespace {

// One WriteFile call never passes more (its count is 32 bits).
constexpr std::size_t kMaxWrite = std::size_t{1} << 30;

HANDLE Native(Handle handle) { return reinterpret_cast<HANDLE>(handle); }

int LastError() { return static_cast<int>(GetLastError()); }

}  // namespace

// What CreateFileW itself reports for a folder.
const int kIsDirectory = ERROR_ACCESS_DENIED;

int CreateNew(const NativePath& path, const NativePath* modelFile, Handle& handle) {
  // A replaced file keeps whether it was hidden or a system file.
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  if (modelFile) {
    const DWORD model = GetFileAttributesW(SystemPath(*modelFile).c_str());
    if (model != INVALID_FILE_ATTRIBUTES) {
      // Other attributes, such as read-only, are not carried over. FILE_ATTRIBUTE_NORMAL is valid
      // only alone, so the kept bits replace it.
      const DWORD kept = model & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
      if (kept) attributes = kept;
    }
  }
  // Without FILE_SHARE_DELETE the file can be neither renamed nor deleted while this handle is
  // open.
  const HANDLE file = CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  CREATE_NEW, attributes, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastError();
  handle = reinterpret_cast<Handle>(file);
  return 0;
}

int WriteAll(Handle handle, const char* bytes, std::size_t count) {
  // A console gets the bytes as UTF-8 text; this call's result is returned as the error number.
  if (IsConsole(Native(handle))) return WriteConsoleUtf8(Native(handle), {bytes, count});
  while (count > 0) {
    DWORD written = 0;
    // A count of 2.5 GiB takes at least three calls; the limit also keeps the cast to DWORD from
    // cutting the count.
    if (!WriteFile(Native(handle), bytes, static_cast<DWORD>(std::min(count, kMaxWrite)), &written,
                   nullptr)) {
      return LastError();
    }
    if (written == 0) return ERROR_DISK_FULL;
    bytes += written;
    count -= written;
  }
  return 0;
}

int Close(Handle handle) { return CloseHandle(Native(handle)) ? 0 : LastError(); }

// Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of becoming a copy.
int Replace(const NativePath& from, const NativePath& to) {
  return MoveFileExW(SystemPath(from).c_str(), SystemPath(to).c_str(), MOVEFILE_REPLACE_EXISTING)
             ? 0
             : LastError();
}

void Remove(const NativePath& path) { DeleteFileW(SystemPath(path).c_str()); }

Handle StandardOutput() { return reinterpret_cast<Handle>(GetStdHandle(STD_OUTPUT_HANDLE)); }

std::uint32_t ProcessNumber() { return GetCurrentProcessId(); }

std::string Reason(int error) { return SystemErrorText(error); }

}  // namespace platform::file_system
