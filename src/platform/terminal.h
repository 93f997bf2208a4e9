#pragma once
// Whether standard error or output is a terminal (the runner shows a
// progress line on standard error when rows do not go to the same screen).

namespace platform {

bool StderrIsTerminal();
bool StdoutIsTerminal();

}  // namespace platform
