#pragma once
// Text on a Windows console (Windows only).

#include <windows.h>

#include <string_view>

namespace platform {

bool IsConsole(HANDLE handle);
// Writes whole UTF-8 sequences as UTF-16 characters, so that Chinese shows
// whatever the console's code page. 0 or the system's error number.
int WriteConsoleUtf8(HANDLE console, std::string_view utf8);

}  // namespace platform
