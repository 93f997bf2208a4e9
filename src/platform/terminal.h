#pragma once
// Whether standard error is a terminal (the runner shows a progress line there).

namespace platform {

bool StderrIsTerminal();

}  // namespace platform
