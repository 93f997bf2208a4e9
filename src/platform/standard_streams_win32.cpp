/*
 * Writes UTF-8 to the standard streams through Win32 handles, going through the console writer
 * when the handle is a console. PrepareStandardStreams sets up what stdio and the console do with
 * output, and WideArguments holds the converted arguments.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/console_text_win32.h"
#include "platform/native_path.h"
#include "platform/standard_streams.h"
#include "platform/wide_path.h"

namespace platform {
namespace {

bool WriteTo(std::FILE* stream, DWORD which, std::string_view utf8) {
  // Whatever went through stdio before comes first.
  if (std::fflush(stream) != 0) return false;
  const HANDLE handle = GetStdHandle(which);
  if (IsConsole(handle)) return WriteConsoleUtf8(handle, utf8) == 0;
  // WriteFile may take only part of the bytes, so the rest is offered again.
  while (!utf8.empty()) {
    DWORD written = 0;
    if (!WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr) ||
        written == 0) {
      return false;
    }
    utf8.remove_prefix(written);
  }
  return true;
}

}  // namespace

void PrepareStandardStreams() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  // Fails when standard error is a file or pipe, which then needs no mode.
  if (GetConsoleMode(error, &mode)) {
    SetConsoleMode(error, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }
}

bool WriteStandardOutput(std::string_view utf8) { return WriteTo(stdout, STD_OUTPUT_HANDLE, utf8); }

bool WriteStandardError(std::string_view utf8) { return WriteTo(stderr, STD_ERROR_HANDLE, utf8); }

WideArguments::WideArguments(int argc, const wchar_t* const* argv) {
  values_.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) values_.push_back(PathFromWide(argv[i]).Bytes());
  // Pointers are taken once all strings are in place: short strings may keep their characters
  // inside the object, so a growing vector would move them.
  for (const std::string& value : values_) pointers_.push_back(value.c_str());
  pointers_.push_back(nullptr);
}

}  // namespace platform
