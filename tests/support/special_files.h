#pragma once
// What a folder can hold besides files and folders, per system, and the
// path separator as text.
//   Linux: FIFOs, symbolic links, devices under /dev.
//   Windows: no FIFOs (named pipes live under \\.\pipe\, never in a folder),
//   device names (NUL, COM1), and symbolic links only where the system lets
//   this user make them (wine makes none).

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/native_path.h"
#include "support/temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

inline const std::string kSep(1, platform::kPathSeparator);

// A path written with "/" in the platform's form. On Windows "/" and "\\"
// change places, so that a table's "\\", the character that is no separator
// on Linux, is the one that is none on Windows.
template <typename Text>
Text Native(Text text) {
#ifdef _WIN32
  for (auto& c : text) {
    if (c == '/') {
      c = '\\';
    } else if (c == '\\') {
      c = '/';
    }
  }
#endif
  return text;
}
inline std::string Native(const char* text) { return Native(std::string(text)); }
inline std::u16string Native(const char16_t* text) { return Native(std::u16string(text)); }
inline std::u16string Native(std::u16string_view text) { return Native(std::u16string(text)); }

#ifdef _WIN32
inline constexpr bool kHasFifos = false;
#else
inline constexpr bool kHasFifos = true;
#endif

#ifdef _WIN32
// The server end of a named pipe that waits for a client: what its path
// names is no file, and reading it would wait.
class WaitingPipe {
 public:
  explicit WaitingPipe(const std::string& name) : path_("\\\\.\\pipe\\" + name) {
    handle_ = CreateNamedPipeW(FsPath(path_).c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE, 1, 0, 0,
                               0, nullptr);
  }
  ~WaitingPipe() {
    if (IsOpen()) CloseHandle(handle_);
  }
  WaitingPipe(const WaitingPipe&) = delete;
  WaitingPipe& operator=(const WaitingPipe&) = delete;

  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};
#endif

// A FIFO with no writer at `path`; false where there are none (Windows).
inline bool MakeFifo(const std::string& path) {
#ifdef _WIN32
  (void)path;
  return false;
#else
  return mkfifo(path.c_str(), 0600) == 0;
#endif
}

// A symbolic link at `link` to `target` (a folder when `folder`); false when
// the system made none.
inline bool MakeSymlink(const std::string& target, const std::string& link, bool folder = false) {
  std::error_code ec;
#ifdef _WIN32
  const DWORD flags =
      (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
  if (!CreateSymbolicLinkW(FsPath(link).c_str(), FsPath(target).c_str(), flags)) return false;
  // Some systems report success and make nothing.
  const DWORD attributes = GetFileAttributesW(FsPath(link).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
#else
  if (folder) {
    std::filesystem::create_directory_symlink(FsPath(target), FsPath(link), ec);
  } else {
    std::filesystem::create_symlink(FsPath(target), FsPath(link), ec);
  }
  return !ec;
#endif
}

// Whether this system lets the tests make symbolic links.
inline bool SymlinksAvailable() {
  static const bool available = [] {
    TempDir dir;
    return MakeSymlink(dir.Write("target", "x"), dir / "link");
  }();
  return available;
}

#define SKIP_WITHOUT_SYMLINKS() \
  if (!SymlinksAvailable()) GTEST_SKIP() << "this system makes no symbolic links for us"
