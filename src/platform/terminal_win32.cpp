/*
 * Takes a stream for a terminal when GetConsoleMode succeeds on its handle, which it does not for
 * files or pipes.
 */
#include <windows.h>

#include "platform/terminal.h"

namespace platform {
namespace {

bool IsConsole(DWORD stream) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(stream), &mode) != 0;
}

}  // namespace

bool StderrIsTerminal() { return IsConsole(STD_ERROR_HANDLE); }

bool StdoutIsTerminal() { return IsConsole(STD_OUTPUT_HANDLE); }

}  // namespace platform
