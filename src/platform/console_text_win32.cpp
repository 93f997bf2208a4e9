/*
 * Tells a console from other handles and writes UTF-8 text to it as UTF-16, in bounded pieces
 * until all is out or a call fails.
 */
#include "platform/console_text_win32.h"

#include <algorithm>
#include <string>

#include "platform/utf8.h"

namespace platform {
namespace {

// Units per WriteConsoleW call; consoles take small writes best.
constexpr std::size_t kMaxUnits = 16 * 1024;

}  // namespace

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

int WriteConsoleUtf8(HANDLE console, std::string_view utf8) {
  const std::u16string text = FromUtf8(utf8);
  const auto* units = reinterpret_cast<const wchar_t*>(text.data());
  std::size_t left = text.size();
  while (left > 0) {
    DWORD written = 0;
    if (!WriteConsoleW(console, units, static_cast<DWORD>(std::min(left, kMaxUnits)), &written,
                       nullptr)) {
      return static_cast<int>(GetLastError());
    }
    // Success with nothing written would repeat the same call forever, so it ends the loop as an
    // error.
    if (written == 0) return ERROR_WRITE_FAULT;
    units += written;
    left -= written;
  }
  return 0;
}

}  // namespace platform
