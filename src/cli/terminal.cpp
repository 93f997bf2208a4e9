/*
 * Asks isatty whether the standard error descriptor is a terminal.
 */
#include "cli/terminal.h"

#include <unistd.h>

bool StderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }
