#pragma once
// Ctrl-C and termination requests of a console program: the first is only
// noted, so that the program can stop its work and clean up; the next one
// ends it at once.

namespace platform {

void CatchInterrupts();
bool Interrupted();

}  // namespace platform
