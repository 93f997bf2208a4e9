/*
 * Asks isatty, which returns 1 for a terminal.
 */
#include "platform/terminal.h"

#include <unistd.h>

namespace platform {

bool StderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

}  // namespace platform
